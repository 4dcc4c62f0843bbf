/*
 * Checks the injector by mapping small sample classes and asking for them back: shared singletons,
 * interfaces served by implementations, given values, fresh objects and the errors for bad wiring.
 * Dependencies are pulled, not pushed: the injector calls injectDependencies on an object and the
 * object asks the same injector for what it needs, so one request can build a whole chain.
 * Failures arrive as FrameworkError, and the tests match parts of its text.
 */
#include "platform/framework/Injector.h"

#include "platform/debug/DebugCapture.h"
#include "platform/events/EventDispatcher.h"
#include "platform/framework/Actor.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace kwibo::platform;

namespace {

// Counts constructor runs, also those of models a test builds by hand; SetUp resets it because it
// outlives each fixture.
int accountsBuilt = 0;

struct AccountModel : Actor {
    AccountModel() { ++accountsBuilt; }
    int id = 0;
    bool report() { return dispatch(Event("ACCOUNT_CHANGED")); }
};

class IParser {
public:
    virtual ~IParser() = default;
    virtual std::string name() const = 0;
};

class Parser : public IParser {
public:
    std::string name() const override { return "parser"; }
};

class IWebService {
public:
    virtual ~IWebService() = default;
    virtual void login() = 0;
};

// Field and setter injection, as the web service takes them.
class WebService : public IWebService, public Actor {
public:
    std::shared_ptr<AccountModel> accountModel;
    // Kept for a later look, since the order of bus and injection can't be seen from outside once
    // the build is over.
    bool hadBusWhenInjected = false;

    void setParser(std::shared_ptr<IParser> parser) { parser_ = std::move(parser); }
    const std::shared_ptr<IParser>& parser() const { return parser_; }
    void login() override { dispatch(Event("LOGIN_SUCCESS")); }

protected:
    void injectDependencies(Injector& injector) override
    {
        // Read before anything is injected: an actor must already have its bus here, so that it
        // could dispatch while being filled.
        hadBusWhenInjected = eventDispatcher() != nullptr;
        injector.inject(accountModel);
        setParser(injector.getInstance<IParser>());
    }

private:
    std::shared_ptr<IParser> parser_;
};

// Two singletons needing each other.
struct Chicken;
struct Egg : Injectable {
    std::shared_ptr<Chicken> chicken;
    void injectDependencies(Injector& injector) override { injector.inject(chicken); }
};
struct Chicken : Injectable {
    std::shared_ptr<Egg> egg;
    void injectDependencies(Injector& injector) override { injector.inject(egg); }
};
// The shortest cycle: building it asks for itself while still unfinished.
struct Narcissus : Injectable {
    std::shared_ptr<Narcissus> self;
    void injectDependencies(Injector& injector) override { injector.inject(self); }
};
struct NeedsParser : Injectable {
    std::shared_ptr<IParser> parser;
    void injectDependencies(Injector& injector) override { injector.inject(parser); }
};

class InjectorTest : public ::testing::Test {
protected:
    void SetUp() override { accountsBuilt = 0; }

    // Turns a thrown FrameworkError into its text so that tests can search it. Other exception
    // types pass through and fail the test.
    std::string errorOf(const std::function<void()>& action)
    {
        try {
            action();
        } catch (const FrameworkError& e) {
            return e.what();
        }
        return "";
    }

    EventDispatcher bus;
    // Declared after the bus, so it is built with a live bus and destroyed before it.
    Injector injector{bus};
};

} // namespace

TEST_F(InjectorTest, SingletonIsBuiltOnFirstUseAndOnlyOnce)
{
    injector.mapSingleton<AccountModel>();
    EXPECT_TRUE(injector.hasMapping<AccountModel>());
    EXPECT_EQ(accountsBuilt, 0);

    auto first = injector.getInstance<AccountModel>();
    // Writing 12 through the first pointer and reading it through the second shows one shared
    // object.
    first->id = 12;
    auto second = injector.getInstance<AccountModel>();
    EXPECT_EQ(accountsBuilt, 1);
    EXPECT_EQ(first, second);
    EXPECT_EQ(second->id, 12);

    // A model built by the injector reports on the bus.
    int heard = 0;
    bus.addEventListener("ACCOUNT_CHANGED", [&](Event&) { ++heard; });
    EXPECT_TRUE(first->report());
    EXPECT_EQ(heard, 1);
}

TEST_F(InjectorTest, InterfaceMapsToImplementationFilledByFieldAndSetter)
{
    injector.mapSingleton<AccountModel>();
    injector.mapSingletonOf<IParser, Parser>();
    injector.mapSingletonOf<IWebService, WebService>();

    auto service = injector.getInstance<IWebService>();
    // The concrete class is needed to look at the injected members, which the interface hides.
    auto* impl = dynamic_cast<WebService*>(service.get());
    ASSERT_NE(impl, nullptr);
    EXPECT_TRUE(impl->hadBusWhenInjected);
    EXPECT_EQ(impl->accountModel, injector.getInstance<AccountModel>());
    ASSERT_NE(impl->parser(), nullptr);
    EXPECT_EQ(impl->parser(), injector.getInstance<IParser>());
    EXPECT_EQ(impl->parser()->name(), "parser");
    EXPECT_EQ(service, injector.getInstance<IWebService>());
    EXPECT_FALSE(injector.hasMapping<WebService>()); // only the interface is mapped

    int heard = 0;
    bus.addEventListener("LOGIN_SUCCESS", [&](Event&) { ++heard; });
    service->login();
    EXPECT_EQ(heard, 1);
}

TEST_F(InjectorTest, ValuesNewInstancesAndUnmapping)
{
    auto given = std::make_shared<AccountModel>();
    injector.mapValue<AccountModel>(given);
    EXPECT_EQ(injector.getInstance<AccountModel>(), given);

    injector.mapSingletonOf<IParser, Parser>();
    // NeedsParser has no mapping: instantiate builds and fills an unmapped class, a new one per
    // call.
    auto a = injector.instantiate<NeedsParser>();
    auto b = injector.instantiate<NeedsParser>();
    EXPECT_NE(a, b);
    EXPECT_EQ(a->parser, b->parser); // fresh objects, shared singleton

    EXPECT_TRUE(injector.unmap<AccountModel>());
    // The first call took the mapping away, so the second finds none and reports false.
    EXPECT_FALSE(injector.unmap<AccountModel>());
    EXPECT_FALSE(injector.hasMapping<AccountModel>());
    EXPECT_EQ(given.use_count(), 1); // the injector let go
}

TEST_F(InjectorTest, UnmappedTypeNamesTheTypeAndWhoNeededIt)
{
    EXPECT_NE(errorOf([&] {
                  injector.getInstance<AccountModel>();
              }).find("no mapping for (anonymous namespace)::AccountModel"),
              std::string::npos);

    injector.mapSingleton<AccountModel>();
    injector.mapSingletonOf<IWebService, WebService>(); // its parser is missing
    // AccountModel is mapped and injected first, so the failure comes midway through filling the
    // service.
    std::string error = errorOf([&] { injector.getInstance<IWebService>(); });
    EXPECT_NE(error.find("no mapping for (anonymous namespace)::IParser"), std::string::npos) << error;
    // The text names the mapped interface that was asked for, not WebService, the class being
    // built.
    EXPECT_NE(error.find("needed by (anonymous namespace)::IWebService"), std::string::npos) << error;

    // Nothing was left half-built: once mapped, the same request succeeds.
    injector.mapSingletonOf<IParser, Parser>();
    auto service = std::dynamic_pointer_cast<WebService>(injector.getInstance<IWebService>());
    ASSERT_NE(service, nullptr);
    EXPECT_NE(service->parser(), nullptr);
}

TEST_F(InjectorTest, CyclesAreReportedWithTheirChain)
{
    injector.mapSingleton<Egg>();
    injector.mapSingleton<Chicken>();
    injector.mapSingleton<Narcissus>();
    struct Case {
        std::function<void()> get;
        std::string chain;
    };
    // Each chain starts at the requested class and ends where that class turns up again, so Egg
    // and Chicken give the same loop with different starts.
    const std::vector<Case> cases = {
        {[&] { injector.getInstance<Egg>(); },
         "(anonymous namespace)::Egg -> (anonymous namespace)::Chicken -> (anonymous namespace)::Egg"},
        {[&] { injector.getInstance<Chicken>(); },
         "(anonymous namespace)::Chicken -> (anonymous namespace)::Egg -> (anonymous namespace)::Chicken"},
        {[&] { injector.getInstance<Narcissus>(); },
         "(anonymous namespace)::Narcissus -> (anonymous namespace)::Narcissus"},
    };
    for (const auto& c : cases) {
        std::string error = errorOf(c.get);
        EXPECT_NE(error.find("dependency cycle: " + c.chain), std::string::npos) << error;
        // Asked again, the same clear error: the build stack was unwound.
        EXPECT_EQ(errorOf(c.get), error);
    }
}

TEST_F(InjectorTest, MisuseOfTheMappingsThrows)
{
    injector.mapSingleton<AccountModel>();
    // A second mapping is refused whether it is a singleton or a value. IParser is still unmapped,
    // so its error can only come from the null.
    const std::vector<std::pair<std::function<void()>, std::string>> cases = {
        {[&] { injector.mapSingleton<AccountModel>(); }, "AccountModel is already mapped"},
        {[&] { injector.mapValue<AccountModel>(std::make_shared<AccountModel>()); }, "AccountModel is already mapped"},
        {[&] { injector.mapValue<IParser>(nullptr); }, "null value given for (anonymous namespace)::IParser"},
    };
    for (const auto& [action, fragment] : cases) {
        std::string error = errorOf(action);
        EXPECT_NE(error.find(fragment), std::string::npos) << "got: " << error;
    }
}

TEST(Actor, OutlivingTheBusDispatchesNothingAndSaysSo)
{
    // Declared outside the block so it survives the injector and the bus, which are destroyed at
    // the closing brace.
    std::shared_ptr<AccountModel> model;
    {
        EventDispatcher bus;
        Injector injector(bus);
        injector.mapSingleton<AccountModel>();
        model = injector.getInstance<AccountModel>();
    }
    DebugCapture capture;
    // The actor must notice that its bus is gone instead of using a stale pointer; the debug line
    // names the event that was dropped.
    EXPECT_FALSE(model->report());
    EXPECT_TRUE(capture.contains("no event bus; \"ACCOUNT_CHANGED\" not dispatched"));

    AccountModel plain; // never injected
    // Without an injector the actor never had a bus, and dispatch returns false just as it does
    // after the bus has died.
    EXPECT_FALSE(plain.report());
}
