/*
 * Drives the extension bridge from both ends. Calls made on an ExtensionContext reach a scripted
 * native half by function name, and statuses reported by that half come back as StatusEvents to
 * listeners on the context. The fixture installs a factory before it creates the context, then
 * keeps a raw pointer to the half so a test can script it and make it report. Failed calls show up
 * as none values and refused creations as null contexts, each with a line in a DebugCapture. The
 * remaining tests pin the identifier rules of the registry and the kinds of ExtensionValue.
 */
#include "platform/extensions/ExtensionContext.h"
#include "platform/extensions/ExtensionRegistry.h"

#include "platform/debug/DebugCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace kwibo::platform;

namespace {

using Array = ExtensionValue::Array;

// A native half whose functions the test writes.
class FakeNative : public NativeExtension {
public:
    using Function = std::function<ExtensionValue(const std::vector<ExtensionValue>&)>;

    // An unknown name gives nullopt, which is not the same as a known function returning an empty
    // ExtensionValue. The context logs the first and stays quiet about the second.
    std::optional<ExtensionValue> call(const std::string& name, const std::vector<ExtensionValue>& args) override
    {
        // Recorded before the lookup, so a name without a function is listed too.
        calls.push_back(name);
        const auto it = functions.find(name);
        if (it == functions.end()) {
            return std::nullopt;
        }
        // An exception from the function leaves through here, so that the context has to deal with
        // it.
        return it->second(args);
    }

    // What the device would report on its own.
    void status(const std::string& code, const std::string& level) { reportStatus(code, level); }

    // Keyed by the name the context passes to call. Tests fill it after the context exists, since
    // the lookup happens on each call.
    std::map<std::string, Function> functions;
    std::vector<std::string> calls;
};

constexpr const char* kId = "com.kwibo.test.utils";

class ExtensionContextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The factory captures this, so it must not stay installed once the fixture is gone.
        ASSERT_TRUE(ExtensionRegistry::install(kId, [this] {
            auto half = std::make_unique<FakeNative>();
            // The raw pointer is taken before ownership leaves with the return value. It is valid
            // only while the context that received the half is alive.
            made.push_back(half.get());
            return half;
        }));
        context = ExtensionRegistry::createContext(kId);
        ASSERT_NE(context, nullptr);
        // createContext has just run the factory, so the last entry belongs to this context.
        native = made.back();
    }
    // The registry is reached through static functions and outlives the fixture. Without this the
    // entry would keep a factory holding a dangling this.
    void TearDown() override { ExtensionRegistry::uninstall(kId); }

    // Non-owning, one entry per factory run in order of creation, so a second context finds its
    // half at index 1.
    std::vector<FakeNative*> made;
    FakeNative* native = nullptr;
    std::unique_ptr<ExtensionContext> context;
};

struct StatusLog {
    std::vector<std::pair<std::string, std::string>> events;
    // The returned function holds a pointer to this log, so the log has to outlive any delivery.
    // The cast is unchecked and fits only a listener added for StatusEvent::STATUS.
    std::function<void(Event&)> listener()
    {
        return [this](Event& e) {
            auto& status = static_cast<StatusEvent&>(e);
            events.emplace_back(status.code(), status.level());
        };
    }
};

} // namespace

TEST_F(ExtensionContextTest, CallsPassArgumentsInOrderAndReturnPlainValues)
{
    std::vector<ExtensionValue> received;
    native->functions["registerPush"] = [&](const std::vector<ExtensionValue>& args) {
        received = args;
        return ExtensionValue{};
    };
    native->functions["getSIMCountryCode"] = [](const auto&) { return ExtensionValue("nl"); };
    native->functions["getXDPI"] = [](const auto&) { return ExtensionValue(326.5); };
    native->functions["getSubscribedChannels"] = [](const auto&) {
        return ExtensionValue(Array{"user_42", Array{1, true}, nullptr});
    };

    DebugCapture capture;
    EXPECT_TRUE(context->call("registerPush", "user_42", std::string("app"), 7, false).isNone());
    // The integer 7 compares equal to 7.0 because numbers share one kind, while false stays a
    // boolean. The literal and the std::string both arrive as text.
    EXPECT_EQ(received, (std::vector<ExtensionValue>{"user_42", "app", 7.0, false}));

    const auto country = context->call("getSIMCountryCode");
    ASSERT_TRUE(country.isText());
    EXPECT_EQ(*country.text(), "nl");
    // Asking for another kind yields an empty result instead of a conversion.
    EXPECT_FALSE(country.number());

    EXPECT_EQ(context->call("getXDPI").number(), 326.5);

    const auto channels = context->call("getSubscribedChannels");
    ASSERT_TRUE(channels.isArray());
    ASSERT_EQ(channels.array()->size(), 3u);
    EXPECT_EQ(*(*channels.array())[0].text(), "user_42");
    EXPECT_EQ((*channels.array())[1], ExtensionValue(Array{1.0, true}));
    EXPECT_TRUE((*channels.array())[2].isNone());
    // Only outer elements count: the text, the nested array as one, and the none make 3.
    EXPECT_EQ(channels.describe(), "array of 3");

    // A function that returns none is not a missing one: no debug line.
    EXPECT_TRUE(capture.lines().empty());
    EXPECT_EQ(native->calls,
              (std::vector<std::string>{"registerPush", "getSIMCountryCode", "getXDPI", "getSubscribedChannels"}));
}

TEST_F(ExtensionContextTest, MissingOrFailingFunctionsGiveNoneWithADebugLine)
{
    native->functions["throws"] = [](const auto&) -> ExtensionValue { throw std::runtime_error("native fault"); };

    DebugCapture capture;
    EXPECT_TRUE(context->call("getNaturalRotation").isNone());
    EXPECT_TRUE(capture.contains("getNaturalRotation"));
    EXPECT_TRUE(context->call("throws", 1).isNone());
    EXPECT_TRUE(capture.contains("native fault"));
    // One line for the missing name and one for the exception, so neither failure is logged twice.
    EXPECT_EQ(capture.lines().size(), 2u);
}

TEST_F(ExtensionContextTest, StatusEventsReachListenersWithCodeAndLevel)
{
    StatusLog log;
    context->addEventListener(StatusEvent::STATUS, log.listener());
    native->status("SCREEN_OFF", "");
    native->status("COMING_FROM_NOTIFICATION", R"({"childId":3})");
    EXPECT_EQ(log.events, (std::vector<std::pair<std::string, std::string>>{
                              {"SCREEN_OFF", ""}, {"COMING_FROM_NOTIFICATION", R"({"childId":3})"}}));
}

TEST_F(ExtensionContextTest, StatusReportedDuringACallArrivesAfterTheCallReturns)
{
    // True only while the native function body runs. The listener checks it, so delivering a
    // status straight from the report would fail the test.
    bool inCall = false;
    native->functions["registerPush"] = [&](const auto&) {
        inCall = true;
        native->status("TEST_SUCCESS", "1");
        native->status("TEST_SUCCESS", "2");
        inCall = false;
        return ExtensionValue{};
    };
    std::vector<std::string> seen;
    context->addEventListener(StatusEvent::STATUS, [&](Event& e) {
        EXPECT_FALSE(inCall);
        seen.push_back(static_cast<StatusEvent&>(e).level());
    });
    context->call("registerPush");
    // Both statuses waited for the call to end and kept the order in which they were reported.
    EXPECT_EQ(seen, (std::vector<std::string>{"1", "2"}));
}

TEST_F(ExtensionContextTest, AListenerMayDestroyTheContext)
{
    // Two statuses are waiting when delivery begins. The listener destroys the context on the
    // first, so the second must be dropped and the count stays at 1.
    native->functions["f"] = [&](const auto&) {
        native->status("A", "");
        native->status("B", "");
        return ExtensionValue("result");
    };
    int events = 0;
    context->addEventListener(StatusEvent::STATUS, [&](Event&) {
        ++events;
        // This runs while context->call is still on the stack, so call must not touch the
        // context's members after delivery without first checking that it still exists.
        context.reset();
    });
    const auto value = context->call("f");
    // The result has to be held apart from the context, which is already gone here.
    EXPECT_EQ(*value.text(), "result");
    EXPECT_EQ(context, nullptr);
    EXPECT_EQ(events, 1);
}

TEST_F(ExtensionContextTest, EachContextHasItsOwnNativeHalf)
{
    auto second = ExtensionRegistry::createContext(kId);
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(made.size(), 2u);
    StatusLog first, other;
    context->addEventListener(StatusEvent::STATUS, first.listener());
    second->addEventListener(StatusEvent::STATUS, other.listener());
    // Index 1 is the half of the second context, so only the listener on that context may hear
    // this.
    made[1]->status("X", "");
    EXPECT_TRUE(first.events.empty());
    EXPECT_EQ(other.events.size(), 1u);
    EXPECT_EQ(second->extensionId(), kId);
}

TEST(ExtensionRegistry, NoContextWithoutAnInstalledNativeHalf)
{
    DebugCapture capture;
    EXPECT_EQ(ExtensionRegistry::createContext("com.kwibo.absent"), nullptr);
    EXPECT_TRUE(capture.contains("com.kwibo.absent"));

    ASSERT_TRUE(ExtensionRegistry::install("com.kwibo.once", [] { return std::make_unique<FakeNative>(); }));
    // The temporary context dies at the end of this statement, before the uninstall below.
    EXPECT_NE(ExtensionRegistry::createContext("com.kwibo.once"), nullptr);
    EXPECT_TRUE(ExtensionRegistry::uninstall("com.kwibo.once"));
    // The entry is already gone, so a repeated uninstall reports false.
    EXPECT_FALSE(ExtensionRegistry::uninstall("com.kwibo.once"));
    EXPECT_EQ(ExtensionRegistry::createContext("com.kwibo.once"), nullptr);

    // A factory that cannot make its half gives no context either.
    ASSERT_TRUE(ExtensionRegistry::install("com.kwibo.broken", [] { return std::unique_ptr<NativeExtension>(); }));
    EXPECT_EQ(ExtensionRegistry::createContext("com.kwibo.broken"), nullptr);
    ExtensionRegistry::uninstall("com.kwibo.broken");
}

TEST(ExtensionRegistry, OnlyReverseDomainIdentifiersInstall)
{
    const auto factory = [] { return std::make_unique<FakeNative>(); };
    // Accepted forms include hyphens, underscores, digits and single-letter parts, with two parts
    // as the shortest case.
    for (const char* id : {"com.kwibo.utils", "air.com-x.y_z2", "a.b"}) {
        EXPECT_TRUE(ExtensionRegistry::install(id, factory)) << id;
        EXPECT_TRUE(ExtensionRegistry::isInstalled(id));
        ExtensionRegistry::uninstall(id);
    }
    DebugCapture capture;
    // Covers a missing dot, empty parts at the start, middle and end, and the characters space,
    // slash and newline.
    for (const char* id : {"", "nodots", ".a.b", "a..b", "a.b.", "a b.c", "com.kwibo/x", "com.kwibo\n.x"}) {
        EXPECT_FALSE(ExtensionRegistry::install(id, factory)) << id;
        EXPECT_FALSE(ExtensionRegistry::isInstalled(id));
    }
    EXPECT_FALSE(ExtensionRegistry::install("com.kwibo.x", nullptr));
    // Eight refused identifiers and one null factory make 9 lines. The isInstalled queries add
    // none.
    EXPECT_EQ(capture.lines().size(), 9u);
}

TEST(ExtensionValue, KindsAndAccessors)
{
    EXPECT_TRUE(ExtensionValue().isNone());
    EXPECT_TRUE(ExtensionValue(nullptr).isNone());
    // A string literal converts to bool by a built-in conversion, so the text constructor has to
    // win here.
    EXPECT_TRUE(ExtensionValue("x").isText());
    EXPECT_TRUE(ExtensionValue(true).isBool());
    EXPECT_TRUE(ExtensionValue(3).isNumber());
    EXPECT_TRUE(ExtensionValue(3u).isNumber());
    EXPECT_TRUE(ExtensionValue(Array{}).isArray());
    EXPECT_EQ(ExtensionValue(3), ExtensionValue(3.0));
    // Kinds are compared before values, so the number 1 is not the boolean true.
    EXPECT_NE(ExtensionValue(1), ExtensionValue(true));
    EXPECT_NE(ExtensionValue(""), ExtensionValue());
    EXPECT_EQ(ExtensionValue(false).boolean(), false);
    EXPECT_EQ(ExtensionValue("x").boolean(), std::nullopt);
    // On a kind mismatch text and array give a null pointer, where boolean gives nullopt.
    EXPECT_EQ(ExtensionValue(1).text(), nullptr);
    EXPECT_EQ(ExtensionValue(1).array(), nullptr);
}
