/*
 * Runs StageViewTree over real display objects, both as the link that tells a Context which views
 * enter and leave the stage and as something to query directly. In the mediator test, adding or
 * disposing a view leads to calls on the context and its mediators, which write to a shared
 * journal whose order is then compared. The journal outlives a single test, so the fixture clears
 * it before each one.
 */
#include "platform/stageview/StageViewTree.h"

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Stage.h"
#include "platform/framework/Context.h"
#include "platform/framework/MediatorFor.h"
#include "platform/framework/MediatorMap.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kwibo::platform {
namespace {

// Global because the mediators are mapped by type alone, which leaves the test no instance to hand
// a log to.
std::vector<std::string> journal;

class RootView : public DisplayObjectContainer {};
class LoginView : public DisplayObjectContainer {};

class LoginMediator : public MediatorFor<LoginView> {
protected:
    void onRegister() override { journal.push_back("register " + view().name()); }
    // Reads the view's name during removal, so the view must still be alive when its mediator is
    // told to go.
    void onRemove() override { journal.push_back("remove " + view().name()); }
};

class AppLikeContext : public Context {
public:
    AppLikeContext(EventDispatcher& view, ViewTree& tree) : Context(view, tree) {}

protected:
    void startup() override
    {
        journal.push_back("startup");
        // Mapped before the base startup runs, so that views already inside the root find their
        // mediator type.
        mediatorMap().mapView<LoginView, LoginMediator>();
        Context::startup();
    }
};

std::unique_ptr<LoginView> login(const std::string& name)
{
    auto view = std::make_unique<LoginView>();
    view->setName(name);
    return view;
}

class StageViewTreeTest : public ::testing::Test {
protected:
    void SetUp() override { journal.clear(); }

    // Must stay declared before tree_, which is built from it: members are constructed in this
    // order and destroyed in reverse.
    Stage stage_{320, 480};
    StageViewTree tree_{stage_};
};

TEST_F(StageViewTreeTest, ViewsOnTheStageGetTheirMediatorsAndLoseThemWhenTheyLeave)
{
    auto owned = std::make_unique<RootView>();
    // Stays valid after the unique_ptr is moved to the stage, since only the ownership moves and
    // not the object.
    RootView& root = *owned;
    auto context = Context::create<AppLikeContext>(root, tree_);
    EXPECT_FALSE(context->isStarted());

    // A view already inside the root when the root enters the stage meets
    // the mappings the startup made.
    root.addChild(login("early"));
    stage_.addChild(std::move(owned));
    EXPECT_TRUE(context->isStarted());
    EXPECT_EQ(journal, (std::vector<std::string>{"startup", "register early"}));

    auto* late = root.addChild(login("late"));
    EXPECT_NE(context->mediatorMap().mediatorOf(*late), nullptr);
    // Outside the context view nothing is mediated.
    auto* outside = stage_.addChild(login("outside"));
    EXPECT_EQ(context->mediatorMap().mediatorOf(*outside), nullptr);

    journal.clear();
    root.disposeChild(late);
    stage_.disposeChild(&root);
    // "early" was never disposed by itself: it goes with the root that contains it.
    EXPECT_EQ(journal, (std::vector<std::string>{"remove late", "remove early"}));
}

TEST_F(StageViewTreeTest, AnswersWhereAnObjectSits)
{
    auto* parent = stage_.addChild(std::make_unique<DisplayObjectContainer>());
    auto* child = parent->addChild(std::make_unique<DisplayObjectContainer>());
    DisplayObjectContainer offStage;
    // The queries accept a plain event dispatcher, so one that is no display object must get false
    // as its answer.
    EventDispatcher notAView;

    EXPECT_TRUE(tree_.isOnStage(*child));
    EXPECT_TRUE(tree_.isOnStage(stage_));
    EXPECT_FALSE(tree_.isOnStage(offStage));
    EXPECT_FALSE(tree_.isOnStage(notAView));
    EXPECT_TRUE(tree_.isWithin(*child, *parent));
    EXPECT_TRUE(tree_.isWithin(*child, *child));
    EXPECT_FALSE(tree_.isWithin(*parent, *child));
    EXPECT_FALSE(tree_.isWithin(notAView, *parent));

    // Removing hands ownership back, so the object is still alive and can be asked about after it
    // has left.
    auto detached = parent->removeChild(child);
    EXPECT_FALSE(tree_.isOnStage(*detached));
    EXPECT_FALSE(tree_.isWithin(*detached, *parent));
}

TEST_F(StageViewTreeTest, AnAdapterGoneBeforeItsStageHearsNothingMore)
{
    Stage stage(100, 100);
    int heard = 0;
    {
        StageViewTree tree(stage);
        tree.viewAddedToStage.add([&](EventDispatcher&) { ++heard; });
        stage.addChild(std::make_unique<DisplayObjectContainer>());
        EXPECT_EQ(heard, 1);
    }
    // The stage is still in use after the adapter has gone; a listener left behind on it would
    // reach a destroyed tree here.
    stage.addChild(std::make_unique<DisplayObjectContainer>());
    EXPECT_EQ(heard, 1);
}

} // namespace
} // namespace kwibo::platform
