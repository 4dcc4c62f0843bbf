/*
 * Runs a mediator map against a fake view tree and checks when a view gets its mediator, when it
 * loses it and which listeners survive. The fixture creates a context and then puts its root on
 * the stage; after that, adding a mapped view under the root makes a mediator inside the add call,
 * and taking the view off the stage removes it. The map makes the mediators, not the tests, so
 * they report through globals: a shared journal and two counters. The tests compare journal lines
 * in order, which pins down the sequence of registering, handling and removing.
 */
#include "platform/framework/MediatorMap.h"

#include "FakeViewTree.h"
#include "ScriptedContext.h"

#include "platform/debug/DebugCapture.h"
#include "platform/debug/DebugConsole.h"
#include "platform/events/DataEvent.h"
#include "platform/framework/Actor.h"
#include "platform/framework/Injector.h"
#include "platform/framework/MediatorFor.h"
#include "support/ProcessStateGuard.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace kwibo::platform;
using namespace kwibo::platform::test;

namespace {

// SetUp empties it, and take() empties it again between the steps of a test, so an expected list
// covers just what happened since the last take().
std::vector<std::string> journal;
// Counts LoginMediator objects in memory. It shows destruction, which a "remove" line does not:
// that line is written while the object still exists.
int liveMediators = 0;
int nextSerial = 0;

struct AccountModel : Actor {
    std::string username = "ann";
};

class LoginView : public FakeView {
public:
    Signal<int> signalLogin;
};
class SpecialLoginView : public LoginView {};
class MenuView : public FakeView {};

class LoginMediator : public MediatorFor<LoginView> {
public:
    LoginMediator() : serial(++nextSerial) { ++liveMediators; }
    ~LoginMediator() override { --liveMediators; }

    // Injected before onRegister() runs; the user name in the register line proves that order.
    std::shared_ptr<AccountModel> accountModel;
    const int serial;
    // Set by a test: what the handler of "CLOSE" does to the tree.
    static inline FakeViewTree* tree = nullptr;

    void note(const std::string& what) { journal.push_back("login#" + std::to_string(serial) + " " + what); }

    void handlePing(Event& e) { note("ping " + e.type()); }
    void handleData(DataEvent<int>& e) { note("data " + std::to_string(e.data())); }
    void handleClose(Event&)
    {
        tree->removeChild(view()); // removes this very mediator
        // Reached with the mediator already removed: removeChild() has run onRemove() by now, so
        // "remove" comes first in the journal. Reading serial here needs the object to outlive its
        // own removal.
        note("close, removed=" + std::to_string(isRemoved()));
    }
    void handleAfterClose(Event&) { note("after close"); }
    void handleLogin(const int& code)
    {
        // A negative code takes the view off the stage from within its own signal. The code and
        // the mediator are still used afterwards, so both must last until the handler returns.
        if (code < 0) {
            tree->removeChild(view());
        }
        note("login " + std::to_string(code));
    }

protected:
    void injectDependencies(Injector& injector) override { injector.inject(accountModel); }
    void onRegister() override
    {
        note("register user=" + (accountModel ? accountModel->username : std::string("none")));
        addContextListener("PING", this, &LoginMediator::handlePing);
        addContextListener("DATA", this, &LoginMediator::handleData);
        addContextListener("CLOSE", this, &LoginMediator::handleClose);
        // Must be added after handleClose: it is the listener whose turn comes once the mediator
        // is gone, and the tests expect no line from it.
        addContextListener("CLOSE", this, &LoginMediator::handleAfterClose);
        addViewListener(view().signalLogin, this, &LoginMediator::handleLogin);
    }
    void onRemove() override
    {
        note("remove");
        // The refusal writes a debug line that a test looks for. Were the call accepted, a removed
        // mediator would be back on the bus.
        addContextListener("PING", this, &LoginMediator::handlePing); // refused: removed
    }
};

// Opens a login view on "OPEN", from inside its own bus handler.
class MenuMediator : public MediatorFor<MenuView> {
public:
    static inline FakeViewTree* tree = nullptr;
    static inline FakeView* parent = nullptr;
    static inline LoginView* toOpen = nullptr;
    static inline MediatorMap* map = nullptr;

    void handleOpen(Event&)
    {
        journal.push_back("menu open");
        tree->addChild(*parent, *toOpen);
        // Still inside the OPEN handler, so a 1 here means the login view was mediated within the
        // add and not after the dispatch.
        journal.push_back("menu opened, login mediated=" + std::to_string(map->mediatorOf(*toOpen) != nullptr));
    }

protected:
    void onRegister() override { addContextListener("OPEN", this, &MenuMediator::handleOpen); }
};

class MediatorMapTest : public ::testing::Test {
protected:
    // The members below are built before this runs, so the root reaches the stage with the context
    // already created.
    void SetUp() override
    {
        journal.clear();
        liveMediators = 0;
        nextSerial = 0;
        LoginMediator::tree = &tree;
        MenuMediator::tree = &tree;
        tree.addChild(tree.stage, root);
        DebugConsole::setQuiet(true);
    }

    std::vector<std::string> take()
    {
        auto copy = journal;
        journal.clear();
        return copy;
    }

    // Members are destroyed in reverse order: the context goes first, while the root and tree it
    // was given still exist, and processState goes last.
    kwibo::testing::ProcessStateGuard processState;
    FakeViewTree tree;
    FakeView root;
    std::unique_ptr<ScriptedContext> context = Context::create<ScriptedContext>(root, tree, [](Context& c) {
        c.injector().mapSingleton<AccountModel>();
        c.mediatorMap().mapView<LoginView, LoginMediator>();
        c.mediatorMap().mapView<MenuView, MenuMediator>();
    });
};

} // namespace

TEST_F(MediatorMapTest, MediatorIsMadeInsideTheAddForTheExactClassOnly)
{
    ASSERT_EQ(context->startups, 1);
    LoginView login;
    SpecialLoginView special;
    FakeView plain;
    bool mediatedDuringAdd = false;
    // Listens after the context: runs later within the same report.
    auto probe = tree.viewAddedToStage.add([&](EventDispatcher& v) {
        if (&v == &login) {
            mediatedDuringAdd = context->mediatorMap().mediatorOf(login) != nullptr;
        }
    });

    tree.addChild(root, login);
    tree.addChild(root, special);
    tree.addChild(root, plain);
    EXPECT_TRUE(mediatedDuringAdd);
    // One line for three adds: special derives from the mapped class but is not that class, and
    // plain has no mapping.
    EXPECT_EQ(take(), (std::vector<std::string>{"login#1 register user=ann"}));
    auto* mediator = dynamic_cast<LoginMediator*>(context->mediatorMap().mediatorOf(login));
    ASSERT_NE(mediator, nullptr);
    EXPECT_EQ(&mediator->view(), &login);
    EXPECT_EQ(context->mediatorMap().mediatorOf(special), nullptr);
    EXPECT_EQ(context->mediatorMap().numMediators(), 1u);

    // Views off the stage, or on it but outside the context view, get none.
    FakeView elsewhere;
    LoginView outside;
    LoginView offStage;
    tree.addChild(tree.stage, elsewhere);
    tree.addChild(elsewhere, outside);
    // plain is still under the root here, so offStage gets a second mediator, which goes again
    // when plain is removed. The add after that happens in a detached subtree and makes none, so
    // the count is back at 1, for login.
    tree.addChild(plain, offStage);
    tree.removeChild(plain);
    tree.addChild(plain, offStage);
    EXPECT_EQ(liveMediators, 1);
}

TEST_F(MediatorMapTest, LeavingTheStageRemovesTheMediatorAndEveryListenerItAdded)
{
    FakeView panel;
    LoginView login;
    tree.addChild(root, panel);
    tree.addChild(panel, login);
    context->dispatchEvent(Event("PING"));
    context->dispatchEvent(DataEvent<int>("DATA", 4));
    login.signalLogin.dispatch(1);
    take();

    DebugCapture capture;
    tree.removeChild(panel); // the container goes: its child leaves the stage too
    EXPECT_EQ(take(), (std::vector<std::string>{"login#1 remove"}));
    EXPECT_TRUE(capture.contains("removed; not listening to \"PING\""));
    EXPECT_EQ(liveMediators, 0);
    EXPECT_EQ(context->mediatorMap().numMediators(), 0u);

    context->dispatchEvent(Event("PING"));
    context->dispatchEvent(DataEvent<int>("DATA", 5));
    login.signalLogin.dispatch(2);
    EXPECT_TRUE(journal.empty());
    // A silent journal would not prove that the context has let go of its listeners, so it is
    // asked directly. CLOSE had two handlers, and both must be gone.
    for (const char* type : {"PING", "DATA", "CLOSE"}) {
        EXPECT_FALSE(context->hasEventListener(type)) << type;
    }
    EXPECT_EQ(login.signalLogin.numListeners(), 0u);
}

TEST_F(MediatorMapTest, ContextListenerIsRegisteredOncePerTypeAndHandler)
{
    // Mapping a class twice throws, and the fixture has already mapped MenuView, so the test needs
    // a view class of its own.
    struct RepeaterView : MenuView {
        Signal<> someSignal;
    };
    struct Repeater : MediatorFor<RepeaterView> {
        int pings = 0;
        int lambdas = 0;
        void handlePing(Event&) { ++pings; }
        void onRegister() override
        {
            // Three rounds leave one registration each, so a dispatch adds 1 to pings and not 3.
            for (int i = 0; i < 3; ++i) {
                addContextListener("PING", this, &Repeater::handlePing);
                addViewListener(view().someSignal, this, &Repeater::handleSignal);
            }
            addContextListener("PONG", this, &Repeater::handlePing); // another type: its own registration
            // drop() does not reach the lambda, so it goes on counting after the member handler is
            // gone.
            addContextListener("PING", [this](Event&) { ++lambdas; });
        }
        void handleSignal() { ++pings; }
        void drop()
        {
            EXPECT_TRUE(removeContextListener("PING", this, &Repeater::handlePing));
            EXPECT_FALSE(removeContextListener("PING", this, &Repeater::handlePing));
            EXPECT_TRUE(removeViewListener(view().someSignal, this, &Repeater::handleSignal));
        }
    };
    context->mediatorMap().mapView<RepeaterView, Repeater>();
    RepeaterView view;
    tree.addChild(root, view);
    auto* mediator = dynamic_cast<Repeater*>(context->mediatorMap().mediatorOf(view));
    ASSERT_NE(mediator, nullptr);

    context->dispatchEvent(Event("PING"));
    EXPECT_EQ(mediator->pings, 1);
    EXPECT_EQ(mediator->lambdas, 1);
    context->dispatchEvent(Event("PONG"));
    view.someSignal.dispatch();
    EXPECT_EQ(mediator->pings, 3);

    mediator->drop();
    context->dispatchEvent(Event("PING"));
    view.someSignal.dispatch();
    EXPECT_EQ(mediator->pings, 3);
    EXPECT_EQ(mediator->lambdas, 2); // the lambda stays until the mediator goes
    context->dispatchEvent(Event("PONG"));
    // Removal went by type: the same handler is still registered for PONG, so pings goes from 3 to
    // 4.
    EXPECT_EQ(mediator->pings, 4);
}

TEST_F(MediatorMapTest, ReAddingAViewGivesANewMediator)
{
    LoginView login;
    tree.addChild(root, login);
    tree.removeChild(login);
    tree.addChild(root, login);
    // A single ping line, from number 2, shows that the view got a new object and that the first
    // mediator no longer listens.
    context->dispatchEvent(Event("PING"));
    EXPECT_EQ(take(), (std::vector<std::string>{"login#1 register user=ann", "login#1 remove",
                                                "login#2 register user=ann", "login#2 ping PING"}));
    EXPECT_EQ(liveMediators, 1);
}

TEST_F(MediatorMapTest, ViewsAlreadyOnTheStageAreMediatedWhenTheirClassIsMapped)
{
    struct LateMediator : MediatorFor<SpecialLoginView> {
        void onRegister() override { journal.push_back("late"); }
    };
    FakeView panel;
    SpecialLoginView first;
    SpecialLoginView second;
    SpecialLoginView gone;
    tree.addChild(root, panel);
    tree.addChild(panel, first);
    tree.addChild(root, second);
    tree.addChild(root, gone);
    tree.removeChild(gone);

    // mapView() itself makes mediators for views already on the stage, nested ones too, so both
    // lines are there when it returns. gone left before the mapping and gets none.
    context->mediatorMap().mapView<SpecialLoginView, LateMediator>();
    EXPECT_EQ(take(), (std::vector<std::string>{"late", "late"}));
    EXPECT_NE(context->mediatorMap().mediatorOf(first), nullptr);
    EXPECT_NE(context->mediatorMap().mediatorOf(second), nullptr);
    EXPECT_EQ(context->mediatorMap().mediatorOf(gone), nullptr);

    // A class takes one mapping, even if the second names the same mediator. The extra parentheses
    // keep the comma between the template arguments from splitting the macro's arguments.
    EXPECT_THROW((context->mediatorMap().mapView<SpecialLoginView, LateMediator>()), FrameworkError);
    EXPECT_TRUE(context->mediatorMap().unmapView<SpecialLoginView>());
    tree.addChild(root, gone);
    EXPECT_TRUE(journal.empty()); // unmapped: no new mediators
}

TEST_F(MediatorMapTest, AViewCanLeaveTheStageFromInsideItsOwnMediatorsHandlers)
{
    LoginView login;
    tree.addChild(root, login);
    take();

    // A bus handler: the mediator survives to the end of the handler, and
    // its next listener for the same event does not run.
    context->dispatchEvent(Event("CLOSE"));
    // The list has no "after close" line, and the object is destroyed by the time dispatchEvent()
    // has returned.
    EXPECT_EQ(take(), (std::vector<std::string>{"login#1 remove", "login#1 close, removed=1"}));
    EXPECT_EQ(liveMediators, 0);

    // A view-signal handler does the same.
    tree.addChild(root, login);
    take();
    login.signalLogin.dispatch(-1);
    EXPECT_EQ(take(), (std::vector<std::string>{"login#2 remove", "login#2 login -1"}));
    EXPECT_EQ(liveMediators, 0);
    EXPECT_EQ(context->mediatorMap().numMediators(), 0u);
}

TEST_F(MediatorMapTest, AMediatorMadeWhileAnotherOnesHandlerRuns)
{
    MenuView menu;
    LoginView login;
    MenuMediator::parent = &root;
    MenuMediator::toOpen = &login;
    MenuMediator::map = &context->mediatorMap();
    tree.addChild(root, menu);

    context->dispatchEvent(Event("OPEN"));
    // Made inside the menu's handler; its own listeners start with the next
    // dispatch.
    context->dispatchEvent(Event("PING"));
    EXPECT_EQ(take(), (std::vector<std::string>{"menu open", "login#1 register user=ann",
                                                "menu opened, login mediated=1", "login#1 ping PING"}));
}

TEST_F(MediatorMapTest, WiringFaultsAreClear)
{
    struct NeedsMissing : MediatorFor<MenuView> {
        std::shared_ptr<SpecialLoginView> missing;
        void injectDependencies(Injector& injector) override { injector.inject(missing); }
    };
    struct OtherView : MenuView {};
    context->mediatorMap().mapView<OtherView, NeedsMissing>(); // a mediator of a base view class serves a subclass
    OtherView view;
    // The mediator is made inside addChild(), so a failed injection comes out of that call, and
    // the view must be left without a mediator.
    EXPECT_THROW(tree.addChild(root, view), FrameworkError);
    EXPECT_EQ(context->mediatorMap().mediatorOf(view), nullptr);
}

TEST_F(MediatorMapTest, ViewDestroyedOnTheStageTakesItsMediatorWithIt)
{
    auto login = std::make_unique<LoginView>();
    tree.addChild(root, *login);
    take();
    // Broken promise: the view dies without a removal report.
    std::erase(root.children, login.get());
    login.reset();

    DebugCapture capture;
    context->dispatchEvent(Event("PING")); // must not reach a mediator of a dead view
    EXPECT_TRUE(journal.empty());
    // The mediator must be destroyed and not merely silent. The journal has no "remove" line
    // either, so onRemove() is not run for a view that no longer exists.
    EXPECT_EQ(context->mediatorMap().numMediators(), 0u);
    EXPECT_EQ(liveMediators, 0);
    EXPECT_TRUE(capture.contains("a view was destroyed on the stage"));
}
