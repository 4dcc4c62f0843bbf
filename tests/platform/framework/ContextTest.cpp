/*
 * Tests a Context as a whole: when it starts up, and how its injector, command map and mediator
 * map cooperate once it has. A small app is wired at startup, and a view entering the stage gets a
 * mediator, which dispatches a request. That request runs a command, the command calls a service,
 * and the service fills a model and answers, all before the first dispatch returns. The journal
 * records this path, and a fake view tree stands in for the real display list.
 */
#include "platform/framework/Context.h"

#include "FakeViewTree.h"
#include "ScriptedContext.h"

#include "platform/events/DataEvent.h"
#include "platform/framework/Actor.h"
#include "platform/framework/Command.h"
#include "platform/framework/MediatorFor.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace kwibo::platform;
using namespace kwibo::platform::test;

namespace {

// No fixture clears it, so each test that compares it starts with a clear.
std::vector<std::string> journal;

// --- a miniature of the app: a model, a service behind an interface, a
// command, a screen with its mediator ---

struct ChildrenModel : Actor {
    std::vector<std::string> children;
};

class IWebService {
public:
    virtual ~IWebService() = default;
    virtual void requestChildren() = 0;
};

// Answers from its "cache" at once, inside the request's dispatch.
class WebService : public IWebService, public Actor {
public:
    std::shared_ptr<ChildrenModel> childrenModel;

    // The model is filled before the dispatch, because listeners read it during the dispatch.
    void requestChildren() override
    {
        childrenModel->children = {"Ann", "Bob"};
        dispatch(Event("REQUEST_CHILDREN_SUCCESS"));
    }

protected:
    void injectDependencies(Injector& injector) override { injector.inject(childrenModel); }
};

class RequestChildrenCommand : public Command {
public:
    // Held by interface, so the command depends on the mapping made in wireApp and not on a
    // concrete service.
    std::shared_ptr<IWebService> webService;
    void injectDependencies(Injector& injector) override { injector.inject(webService); }
    void execute() override
    {
        journal.push_back("command");
        webService->requestChildren();
    }
};

// A type of its own, so the mapping can single it out from the plain FakeView objects around it.
class MeterView : public FakeView {};

class MeterMediator : public MediatorFor<MeterView> {
public:
    std::shared_ptr<ChildrenModel> childrenModel;

    // Reads the size when the answer arrives. A count of 2 proves that the service wrote to the
    // same model first.
    void handleChildren(Event&) { journal.push_back("children " + std::to_string(childrenModel->children.size())); }

protected:
    void injectDependencies(Injector& injector) override { injector.inject(childrenModel); }
    void onRegister() override
    {
        // Listeners first: the answer may come inside the dispatch.
        addContextListener("REQUEST_CHILDREN_SUCCESS", this, &MeterMediator::handleChildren);
        // The command, the service and handleChildren all run inside this call, so the line below
        // is journalled last.
        dispatch(Event("REQUEST_CHILDREN"));
        journal.push_back("request returned");
    }
};

// Passed to the context as its startup step. The view mapping has to exist before views are looked
// at, and the event mapping before a mediator sends its request.
void wireApp(Context& c)
{
    c.injector().mapSingleton<ChildrenModel>();
    c.injector().mapSingletonOf<IWebService, WebService>();
    c.mediatorMap().mapView<MeterView, MeterMediator>();
    c.commandMap().mapEvent<RequestChildrenCommand>("REQUEST_CHILDREN");
}

} // namespace

TEST(Context, StartupRunsOnceWhenTheContextViewIsOnTheStage)
{
    // One way of bringing a context to life, with the number of startups expected so far after
    // each step.
    struct Case {
        const char* name;
        bool onStageFirst;
        bool viaCreate;
        bool autoStartup;
        int afterCreate;   // startups once made
        int afterChildAdd; // ... once a view entered below the context view
        int afterReAdd;    // ... once the context view left and came back
    };
    // Only create starts at once when the view is already on the stage. A directly constructed
    // context in the same position waits until a view is added below.
    const Case cases[] = {
        {"added later", false, true, true, 0, 1, 1},
        {"already on stage, create", true, true, true, 1, 1, 1},
        {"already on stage, constructed", true, false, true, 0, 1, 1},
        {"no auto startup", false, true, false, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeViewTree tree;
        FakeView root;
        FakeView child;
        if (c.onStageFirst) {
            tree.addChild(tree.stage, root);
        }
        auto context = c.viaCreate ? Context::create<ScriptedContext>(root, tree, nullptr, c.autoStartup)
                                   : std::make_unique<ScriptedContext>(root, tree, nullptr, c.autoStartup);
        int completed = 0;
        int completeEvents = 0;
        // Both listeners are attached after the context is made, so a startup that ran inside
        // create has already gone unheard.
        auto s = context->startupComplete.add([&] { ++completed; });
        auto e = context->addEventListener(Context::STARTUP_COMPLETE, [&](Event&) { ++completeEvents; });
        EXPECT_EQ(context->startups, c.afterCreate);

        if (!c.onStageFirst) {
            tree.addChild(tree.stage, root);
        }
        tree.addChild(root, child);
        EXPECT_EQ(context->startups, c.afterChildAdd);
        // Leaving the stage and coming back must not start the context again.
        tree.removeChild(root);
        tree.addChild(tree.stage, root);
        EXPECT_EQ(context->startups, c.afterReAdd);
        EXPECT_EQ(context->isStarted(), c.afterReAdd == 1);

        context->start(); // explicit start: only if it never ran
        // The row without auto startup goes from 0 to 1 here; the others already stand at 1 and
        // stay there.
        EXPECT_EQ(context->startups, 1);
        EXPECT_EQ(completed, c.afterCreate == 1 ? 0 : 1); // heard only when listening before it ran
        // The signal and the event must agree: either both were heard or neither was.
        EXPECT_EQ(completeEvents, completed);
    }
}

TEST(Context, ViewsAddedWithTheContextViewMeetTheMappingsOfStartup)
{
    journal.clear();
    FakeViewTree tree;
    FakeView root;
    FakeView panel;
    MeterView meter;
    tree.addChild(root, panel);
    // The meter enters the stage together with the root, in the same step that triggers startup.
    // Its mediator can exist only if startup makes the mappings before the views below are
    // handled.
    tree.addChild(panel, meter); // built before the root reaches the stage
    auto context = Context::create<ScriptedContext>(root, tree, wireApp);

    tree.addChild(tree.stage, root);
    EXPECT_EQ(context->startups, 1);
    EXPECT_NE(context->mediatorMap().mediatorOf(meter), nullptr);
    // Two children and a single command show that the meter was mediated exactly once.
    EXPECT_EQ(journal, (std::vector<std::string>{"command", "children 2", "request returned"}));
}

TEST(Context, RequestAnsweredInsideItsDispatchReachesTheMediatorAndTheRootView)
{
    journal.clear();
    FakeViewTree tree;
    FakeView root;
    auto context = Context::create<ScriptedContext>(root, tree, wireApp);
    tree.addChild(tree.stage, root);

    // The root view listens on the context itself.
    struct RootListener : Trackable {
        void handleToggle(DataEvent<bool>& e)
        {
            journal.push_back(std::string("toggle ") + (e.data() ? "open" : "close"));
        }
    } rootListener;
    context->addEventListener("TOGGLE_SIDE_MENU", &rootListener, &RootListener::handleToggle);
    // The same listener is added again on purpose. The journal below holds a single toggle line,
    // so the repeat has no effect.
    context->addEventListener("TOGGLE_SIDE_MENU", &rootListener, &RootListener::handleToggle);

    MeterView meter;
    tree.addChild(root, meter);
    context->dispatchEvent(DataEvent<bool>("TOGGLE_SIDE_MENU", true));
    EXPECT_EQ(journal, (std::vector<std::string>{"command", "children 2", "request returned", "toggle open"}));

    // The model the service filled is the one the mediator holds.
    auto* mediator = dynamic_cast<MeterMediator*>(context->mediatorMap().mediatorOf(meter));
    ASSERT_NE(mediator, nullptr);
    // Compares the pointers, so an equal but separate model would fail.
    EXPECT_EQ(mediator->childrenModel, context->injector().getInstance<ChildrenModel>());

    journal.clear();
    // Takes the mediator away with its view, while the commands stay mapped on the context.
    tree.removeChild(meter);
    context->dispatchEvent(Event("REQUEST_CHILDREN"));
    EXPECT_EQ(journal, (std::vector<std::string>{"command"})); // the mediator's listener went with it
    // Removing the meter must not touch listeners that others put on the context, so this one is
    // still there to remove.
    EXPECT_TRUE(context->removeEventListener("TOGGLE_SIDE_MENU", &rootListener, &RootListener::handleToggle));
}
