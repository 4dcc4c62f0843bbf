/*
 * Checks the timing, motion, sounds and signals of Meter by stepping virtual time and reading its
 * state, children and play counts at chosen moments. One run goes from shake to fire at about 2.2
 * s, to final at 3.2 s and to its done signal at 6.3 s, and the sampled times are picked around
 * those points. The fixture loads the assets and puts one resting meter on the stage, and tests
 * that need several runs add meters of their own. Those meters share the same Sound objects, so
 * play counts add up within a test and are compared with a count taken before the run.
 */
#include "app/view/components/Meter.h"

#include "app/view/ViewTestSupport.h"
#include "platform/assets/AssetManager.h"
#include "platform/display/Button.h"
#include "platform/display/EventType.h"
#include "platform/display/Image.h"
#include "platform/media/Sound.h"
#include "platform/media/SoundPlayer.h"
#include "platform/particles/ParticleSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace kwibo {
namespace {

// A meter on the design stage, on virtual time, with the meter screen's two
// folders loaded through a sound player on SDL's dummy audio driver, so
// that every play the meter starts is counted.
class MeterTest : public ::testing::Test {
protected:
    // Runs before each test. A failed ASSERT returns at once and leaves meter_ null, and
    // GoogleTest then skips the test body but still calls TearDown.
    void SetUp() override
    {
        assets_ = std::make_unique<platform::AssetManager>(1.0f, stage_.harness().frameClock(), &player_);
        assets_->enqueueFolder("assets/meter/{0}x");
        assets_->enqueueFolder("assets/sounds/meter");
        // Loading finishes over several frames, so the stage is stepped until the ratio reaches 1.
        // The limit of 120 frames turns a stuck load into a failure instead of an endless loop.
        bool loaded = false;
        assets_->loadQueue([&loaded](double ratio) { loaded = ratio >= 1.0; });
        for (int i = 0; i < 120 && !loaded; ++i) {
            stage_.frames(1);
        }
        ASSERT_TRUE(loaded);
        ASSERT_TRUE(player_.hasDevice()) << "the dummy audio driver opens a device";
        // plays() dereferences getSound() without a check, so each sound that the tests count has
        // to exist before they start.
        for (const char* name : {"build", "score_0", "score_1", "score_2", "score_3"}) {
            ASSERT_NE(assets_->getSound(name), nullptr) << name;
        }
        meter_ = stage_.root().emplaceChild<Meter>(stage_.services(), *assets_, 7u);
        meter_->signalMeterPressed.add([this] { ++pressed_; });
        meter_->signalDoneAnimating.add([this] { ++done_; });
    }
    // Disposes the meter while the stage, assets and player are still alive, since the members are
    // destroyed only afterwards. The null check covers a SetUp that stopped early.
    void TearDown() override
    {
        if (meter_ != nullptr) {
            stage_.root().disposeChild(meter_);
        }
    }

    int plays(const std::string& sound) const { return assets_->getSound(sound)->numPlays(); }
    // Sums the plays of all the score sounds, with kMaxScore included. When this total equals the
    // count of one sound, no other score sound was played.
    int scorePlays() const
    {
        int total = 0;
        for (int score = 0; score <= Meter::kMaxScore; ++score) {
            total += plays("score_" + std::to_string(score));
        }
        return total;
    }
    // Seconds since the shake began.
    void runTo(double seconds)
    {
        stage_.advance(seconds - elapsed_);
        elapsed_ = seconds;
    }
    void shake()
    {
        meter_->changeState(Meter::STATE_SHAKE);
        elapsed_ = 0.0;
    }
    // Reads the bounds afresh for each tap because the button's scale changes while it pops in and
    // pulses. The button must exist, so call this only once the final state has begun.
    void tapButton()
    {
        const auto b = meter_->button()->getBounds(nullptr);
        stage_.harness().tap(b.x + b.width / 2, b.y + b.height / 2);
    }
    bool anyTweenOf(const Meter& meter)
    {
        // The button is null until the final state, so it is tested before its tweens are asked
        // for.
        auto& tweens = stage_.harness().tweens();
        return tweens.isTweening(*meter.dial()) || tweens.isTweening(*meter.needle()) ||
               (meter.button() != nullptr && tweens.isTweening(*meter.button()));
    }

    // Declared before assets_, which is given the player's address and the stage's frame clock.
    // Members are destroyed in reverse order, so the assets go before either of them.
    platform::SoundPlayer player_{"dummy"};
    testing::ViewStage stage_;
    std::unique_ptr<platform::AssetManager> assets_;
    Meter* meter_ = nullptr;
    double elapsed_ = 0.0;
    int pressed_ = 0;
    int done_ = 0;
};

TEST_F(MeterTest, ANewMeterRestsWithItsNeedleAtMinusTenAndNoButtonUntilAsked)
{
    EXPECT_EQ(meter_->currentState(), Meter::STATE_INIT);
    auto* needle = meter_->needle();
    EXPECT_FLOAT_EQ(needle->pivotX(), 133.0f);
    EXPECT_FLOAT_EQ(needle->pivotY(), 25.0f);
    EXPECT_FLOAT_EQ(needle->x(), 138.0f);
    EXPECT_FLOAT_EQ(needle->y(), 133.0f);
    EXPECT_FLOAT_EQ(needle->rotation(), -10.0f);
    // The needle above the dial, from their textures.
    EXPECT_EQ(meter_->childAt(0), meter_->dial());
    EXPECT_EQ(meter_->childAt(1), needle);
    EXPECT_EQ(meter_->dial()->texture(), assets_->getTexture("meter"));
    EXPECT_EQ(meter_->score(), 0);

    // Longer than a whole run of 6.3 s, so a meter that started by itself would have shown a
    // button, stars or a sound by now.
    stage_.advance(8.0);
    EXPECT_EQ(meter_->currentState(), Meter::STATE_INIT);
    EXPECT_EQ(meter_->button(), nullptr);
    EXPECT_EQ(meter_->stars(), nullptr);
    EXPECT_EQ(plays("build"), 0);
    EXPECT_EQ(done_, 0);
}

TEST_F(MeterTest, TheAnimationRunsThroughItsStatesOnTime)
{
    meter_->setScore(2);
    shake();
    EXPECT_EQ(meter_->currentState(), Meter::STATE_SHAKE);
    EXPECT_EQ(plays("build"), 1);

    struct Check {
        double at;
        const char* state;
        bool stars;  // the emitter runs
        bool button; // the button exists
        int scorePlays;
        int done;
    };
    // The times come in pairs 0.02 s either side of each change: 2.18 and 2.22, 3.18 and 3.22,
    // 6.28 and 6.32. The last row, at 12.0, shows that the done signal is not repeated.
    const std::vector<Check> checks = {
        {1.0, Meter::STATE_SHAKE, false, false, 0, 0}, {2.18, Meter::STATE_SHAKE, false, false, 0, 0},
        {2.22, Meter::STATE_FIRE, true, false, 1, 0},  {3.18, Meter::STATE_FIRE, true, false, 1, 0},
        {3.22, Meter::STATE_FINAL, false, true, 1, 0}, {6.28, Meter::STATE_FINAL, false, true, 1, 0},
        {6.32, Meter::STATE_FINAL, false, true, 1, 1}, {12.0, Meter::STATE_FINAL, false, true, 1, 1},
    };
    for (const auto& check : checks) {
        runTo(check.at);
        SCOPED_TRACE(check.at);
        EXPECT_EQ(meter_->currentState(), check.state);
        EXPECT_EQ(meter_->stars() != nullptr && meter_->stars()->isEmitting(), check.stars);
        EXPECT_EQ(meter_->button() != nullptr, check.button);
        EXPECT_EQ(plays("score_2"), check.scorePlays);
        EXPECT_EQ(scorePlays(), check.scorePlays);
        EXPECT_EQ(done_, check.done);
        EXPECT_EQ(plays("build"), 1);
    }
}

TEST_F(MeterTest, TheNeedleFiresFromItsRestToTheStopOfTheScoreWithTheStarsInsideIt)
{
    shake();
    // No score was set, so it is 0 and the needle travels from -10 to 16. Just after the start of
    // the fire it must lie strictly between the two.
    runTo(2.22);
    auto* needle = meter_->needle();
    EXPECT_GT(needle->rotation(), -10.0f);
    EXPECT_LT(needle->rotation(), 16.0f);
    // The stars leave from the needle's tip, below the needle's image.
    auto* stars = meter_->stars();
    ASSERT_NE(stars, nullptr);
    EXPECT_EQ(stars->parent(), needle);
    EXPECT_EQ(needle->childIndex(stars), 0);
    // In the needle's own coordinates, so the point turns with it: 133 - 10 = 123 to the left of
    // the pivot.
    EXPECT_FLOAT_EQ(stars->emitterX(), 10.0f);
    EXPECT_FLOAT_EQ(stars->emitterY(), 24.0f);
    runTo(2.7);
    EXPECT_GT(stars->numParticles(), 0);

    runTo(3.25);
    EXPECT_FLOAT_EQ(needle->rotation(), 16.0f);
    // Stopped, the emitter makes no new stars; the ones in the air finish.
    EXPECT_FALSE(stars->isEmitting());
    runTo(6.0);
    EXPECT_EQ(stars->numParticles(), 0);
    EXPECT_EQ(meter_->stars(), stars);
    EXPECT_TRUE(stars->attached());
    EXPECT_FALSE(stars->listening()) << "spent stars leave the idle loop asleep";
}

TEST_F(MeterTest, TheScoreIsHeldWithinZeroToThreeForTheStopAndTheSound)
{
    struct Row {
        const char* what;
        int set;
        int held;
        float stop;
    };
    const std::vector<Row> rows = {
        {"below 0", -1, 0, 16.0f}, {"0", 0, 0, 16.0f},  {"1", 1, 1, 66.0f},
        {"2", 2, 2, 118.0f},       {"3", 3, 3, 168.0f}, {"above 3", 5, 3, 168.0f},
    };
    // Uses a new meter for each row, as a run starts from the resting state. The rows "below 0"
    // and "0" both play score_0, which is why only the increase is checked.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        auto* meter = stage_.root().emplaceChild<Meter>(stage_.services(), *assets_);
        meter->setScore(row.set);
        EXPECT_EQ(meter->score(), row.held);
        const int before = plays("score_" + std::to_string(row.held));
        const int beforeAll = scorePlays();
        meter->changeState(Meter::STATE_SHAKE);
        // Past the end of the fire at 3.2 s, so the needle has reached its stop.
        stage_.advance(3.3);
        EXPECT_FLOAT_EQ(meter->needle()->rotation(), row.stop);
        EXPECT_EQ(plays("score_" + std::to_string(row.held)), before + 1);
        EXPECT_EQ(scorePlays(), beforeAll + 1);
        stage_.root().disposeChild(meter);
    }
}

TEST_F(MeterTest, TheShakeJoltsNeedleAndDialByOneOffsetEachAndEndsAtRest)
{
    shake();
    auto* needle = meter_->needle();
    auto* dial = meter_->dial();
    // The first jolt starts only at about 0.1 s, so both parts are still at rest here.
    runTo(0.09);
    EXPECT_FLOAT_EQ(needle->x(), 138.0f);
    EXPECT_FLOAT_EQ(dial->x(), 0.0f);

    // Every move runs from the rest position towards the same offset.
    float needleMax = 0.0f;
    float dialMin = 0.0f;
    float dialMax = -3.0f;
    bool moved = false;
    for (double t = 0.1; t < 2.1; t += 1.0 / 60.0) {
        runTo(t);
        const float nx = needle->x() - 138.0f;
        const float ny = needle->y() - 133.0f;
        EXPECT_GE(nx, 0.0f);
        EXPECT_LT(nx, 4.0f);
        EXPECT_GE(ny, 0.0f);
        EXPECT_LT(ny, 4.0f);
        needleMax = std::max(needleMax, nx);
        dialMin = std::min(dialMin, dial->x());
        dialMax = std::max(dialMax, dial->x());
        EXPECT_GT(dial->x(), -2.0f);
        EXPECT_LE(dial->x(), 1.0f);
        EXPECT_GT(dial->y(), -2.0f);
        EXPECT_LE(dial->y(), 1.0f);
        moved = moved || nx > 0.5f;
    }
    EXPECT_TRUE(moved);
    EXPECT_GE(needleMax, 1.0f);
    EXPECT_EQ(meter_->currentState(), Meter::STATE_SHAKE);

    // The fire has begun by now. The needle turns about its position, so an offset left over from
    // the shake would shift the whole sweep.
    runTo(2.21);
    EXPECT_FLOAT_EQ(needle->x(), 138.0f);
    EXPECT_FLOAT_EQ(needle->y(), 133.0f);
    EXPECT_FLOAT_EQ(dial->x(), 0.0f);
    EXPECT_FLOAT_EQ(dial->y(), 0.0f);
}

TEST_F(MeterTest, TheButtonPopsInToNineTenthsThenPulsesSevenTimesEndingAtFullSize)
{
    shake();
    runTo(3.21);
    auto* button = meter_->button();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(meter_->childAt(meter_->numChildren() - 1), button);
    EXPECT_EQ(button->upState(), assets_->getTexture("meter_button"));
    EXPECT_NE(button->filter(), nullptr);
    EXPECT_FLOAT_EQ(button->x(), 138.0f);
    EXPECT_FLOAT_EQ(button->y(), 136.0f);
    EXPECT_FLOAT_EQ(button->pivotX(), 40.0f);
    EXPECT_FLOAT_EQ(button->pivotY(), 40.0f);
    EXPECT_LT(button->scaleX(), 0.2f);

    // The pop has ended by 3.72 and the scale holds at 0.9 until the pulses start at about 4.2.
    runTo(3.72);
    EXPECT_FLOAT_EQ(button->scaleX(), 0.9f);
    runTo(4.18);
    EXPECT_FLOAT_EQ(button->scaleY(), 0.9f);
    // Growing in the runs 1, 3, 5 and 7, shrinking in between.
    runTo(4.5);
    EXPECT_NEAR(button->scaleX(), 1.0f, 0.01f);
    runTo(4.8);
    EXPECT_NEAR(button->scaleX(), 0.9f, 0.01f);
    runTo(6.35);
    EXPECT_FLOAT_EQ(button->scaleX(), 1.0f);
    EXPECT_FLOAT_EQ(button->scaleY(), 1.0f);
    EXPECT_EQ(done_, 1);
}

TEST_F(MeterTest, ATapWhileTheButtonPopsInOrPulsesIsAPressAndTheEndStillComesOnTime)
{
    shake();
    runTo(3.5);
    tapButton();
    EXPECT_EQ(pressed_, 1);
    runTo(5.0);
    tapButton();
    EXPECT_EQ(pressed_, 2);
    runTo(6.28);
    EXPECT_EQ(done_, 0);
    runTo(6.32);
    EXPECT_EQ(done_, 1);
    tapButton();
    EXPECT_EQ(pressed_, 3);
    EXPECT_EQ(done_, 1);
}

TEST_F(MeterTest, RequestsForTheCurrentStateOrNoStateChangeNothing)
{
    meter_->changeState(Meter::STATE_INIT);
    meter_->changeState("bounce");
    meter_->changeState("");
    EXPECT_EQ(meter_->currentState(), Meter::STATE_INIT);
    EXPECT_EQ(plays("build"), 0);

    shake();
    // Asked in mid-shake, since an accepted request would restart the timing and put the fire at
    // about 3.2 s instead of before 2.3.
    runTo(1.0);
    meter_->changeState(Meter::STATE_SHAKE);
    runTo(2.3);
    EXPECT_EQ(plays("build"), 1) << "a second shake while shaking is refused";
    EXPECT_EQ(meter_->currentState(), Meter::STATE_FIRE);
    meter_->changeState(Meter::STATE_FIRE);
    meter_->changeState("FIRE");
    EXPECT_EQ(scorePlays(), 1);
    EXPECT_TRUE(meter_->stars()->isEmitting());
    runTo(3.3);
    EXPECT_EQ(meter_->currentState(), Meter::STATE_FINAL);
    EXPECT_EQ(scorePlays(), 1);
}

TEST_F(MeterTest, DisposedAtAnyMomentItStopsWhereItIsWithNoLaterStateSoundStarsOrSignal)
{
    // Covers each phase: the start, the wait before the first jolt, the shake, just before the
    // fire, the fire, the new button, its pop, its pulses and the time after the end.
    for (const double at : {0.0, 0.05, 1.0, 2.15, 2.5, 3.21, 3.5, 5.0, 6.4}) {
        SCOPED_TRACE(at);
        auto* meter = stage_.root().emplaceChild<Meter>(stage_.services(), *assets_);
        meter->setScore(3);
        int done = 0;
        meter->signalDoneAnimating.add([&done] { ++done; });
        const int builds = plays("build");
        const int scores = scorePlays();
        meter->changeState(Meter::STATE_SHAKE);
        stage_.advance(at);
        // A copy of the state, to compare with after the meter has been disposed.
        const std::string state = meter->currentState();
        const int doneBefore = done;
        EXPECT_EQ(anyTweenOf(*meter), at < 6.3);
        // The score sound belongs to the start of the fire, so 2.15 expects none and 2.5 expects
        // one.
        EXPECT_EQ(scorePlays(), scores + (at >= 2.2 ? 1 : 0));

        // The meter's tweens are the only ones on this stage.
        meter->dispose();
        EXPECT_EQ(stage_.harness().tweens().numTweens(), 0u);
        EXPECT_EQ(meter->stars(), nullptr);
        EXPECT_EQ(meter->button(), nullptr);
        EXPECT_EQ(meter->numChildren(), 0);
        // A disposed meter must refuse even a valid state. The 7 s that follow outlast a full run,
        // so any leftover timer would show itself.
        meter->changeState(Meter::STATE_FINAL);
        stage_.advance(7.0);
        EXPECT_EQ(meter->currentState(), state);
        EXPECT_EQ(plays("build"), builds + 1);
        EXPECT_EQ(scorePlays(), scores + (at >= 2.2 ? 1 : 0));
        EXPECT_EQ(done, doneBefore);
        stage_.root().disposeChild(meter);
        stage_.frames(2);
    }
}

} // namespace
} // namespace kwibo
