/*
 * Checks how a control is initialised, validated, measured and resized, using a probe that counts
 * its own initialisations and draws. Most tests mark a control invalid, let it validate through a
 * harness frame or a direct validate() call, then read back sizes and counters. A parameterised
 * suite pushes a table of explicit, limiting and measured sizes through one fixed sequence of
 * setters. A Screen holding a Quad shows the size coming from children when no explicit one is
 * set.
 */
#include "ControlsTestSupport.h"

#include "harness/HeadlessHarness.h"
#include "platform/controls/Control.h"
#include "platform/controls/Screen.h"
#include "platform/debug/DebugCapture.h"
#include "platform/display/Quad.h"
#include "platform/events/Event.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kwibo::platform {
namespace {

// Given to a size setter this means "no explicit size"; as a measured width it stands for a bad
// measurement.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Reports a fixed measured size and records its lifecycle.
class Probe : public Control {
public:
    int initializations = 0;
    int draws = 0;
    // Holds the flags found invalid during the latest draw. It is rebuilt from zero each time, so
    // a flag from an earlier draw cannot linger.
    std::uint32_t lastFlags = 0;
    float measuredWidth = 40.0f;
    float measuredHeight = 20.0f;

    using Control::setActualSize;

protected:
    void initialize() override { ++initializations; }
    void draw() override
    {
        ++draws;
        lastFlags = 0;
        // The flags have to be read while drawing: after validation isInvalid() answers false, and
        // a test could no longer tell what caused the draw.
        for (std::uint32_t f : {kInvalidateSize, kInvalidateData, kInvalidateStyles, kInvalidateState}) {
            if (isInvalid(f)) {
                lastFlags |= f;
            }
        }
        // Reported from inside draw, so a changed measuredWidth takes effect at the next
        // validation and not before.
        setActualSize(measuredWidth, measuredHeight);
    }
};

class ControlTest : public ::testing::Test {
protected:
    HeadlessHarness h;
};

TEST_F(ControlTest, InitialisesOnceOnFirstEntryToTheStage)
{
    auto owned = std::make_unique<Probe>();
    Probe* p = owned.get();
    EXPECT_FALSE(p->isInitialized());
    // addChild takes the ownership and returns the raw pointer. Initialisation has happened by the
    // time it returns, without a frame.
    p = h.stage().addChild(std::move(owned));
    EXPECT_TRUE(p->isInitialized());
    EXPECT_EQ(p->initializations, 1);

    // Ownership comes back here, so the very same object enters the stage a second time and its
    // count must stay at 1.
    auto back = h.stage().removeChild(p);
    p = h.stage().addChild(std::move(back));
    EXPECT_EQ(p->initializations, 1);
}

TEST_F(ControlTest, OffStageValidateInitialisesAndMeasures)
{
    Probe p;
    p.validate();
    EXPECT_TRUE(p.isInitialized());
    EXPECT_EQ(p.initializations, 1);
    EXPECT_EQ(p.width(), 40.0f);
    EXPECT_EQ(p.height(), 20.0f);
}

TEST_F(ControlTest, ValidatesBeforeTheNextFrameOrAtOnce)
{
    auto* p = h.stage().emplaceChild<Probe>();
    // Entering the stage initialises the probe but leaves the drawing to the next frame.
    EXPECT_EQ(p->draws, 0);
    h.step();
    EXPECT_EQ(p->draws, 1);
    EXPECT_FALSE(p->isInvalid());

    p->invalidate(Control::kInvalidateData);
    EXPECT_TRUE(p->isInvalid(Control::kInvalidateData));
    EXPECT_FALSE(p->isInvalid(Control::kInvalidateSize));
    h.step();
    EXPECT_EQ(p->draws, 2);
    EXPECT_EQ(p->lastFlags, Control::kInvalidateData);

    // Nothing invalid: no draw.
    h.step();
    EXPECT_EQ(p->draws, 2);

    p->measuredWidth = 70.0f;
    p->invalidate(Control::kInvalidateSize);
    // Draws at once and clears the flags, which is why the step below finds nothing to do and the
    // count stays at 3.
    p->validate();
    EXPECT_EQ(p->draws, 3);
    EXPECT_EQ(p->width(), 70.0f);
    h.step();
    EXPECT_EQ(p->draws, 3);
}

TEST_F(ControlTest, InvalidationAsksForAFrame)
{
    auto* p = h.stage().emplaceChild<Probe>();
    // Uses up the invalidation a new control starts with, so the frame count below is taken from a
    // settled stage.
    h.step();
    const auto frames = h.framesDrawn();
    h.step();
    EXPECT_EQ(h.framesDrawn(), frames);
    p->invalidate(Control::kInvalidateStyles);
    h.step();
    EXPECT_EQ(h.framesDrawn(), frames + 1);
}

struct SizeCase {
    const char* name;
    float explicitW, explicitH;
    float minW, minH, maxW, maxH;
    float measuredW, measuredH;
    float expectW, expectH;
};

class ControlSizeTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(ControlSizeTest, ExplicitWinsMeasuredIsClamped)
{
    const SizeCase& c = GetParam();
    Probe p;
    p.measuredWidth = c.measuredW;
    p.measuredHeight = c.measuredH;
    p.setSize(c.explicitW, c.explicitH);
    p.setMinWidth(c.minW);
    p.setMinHeight(c.minH);
    p.setMaxWidth(c.maxW);
    p.setMaxHeight(c.maxH);
    p.validate();
    EXPECT_EQ(p.actualWidth(), c.expectW);
    EXPECT_EQ(p.actualHeight(), c.expectH);
    EXPECT_EQ(p.width(), c.expectW);
    // An explicit width changes the layout size and does not stretch the content, so the scale
    // stays 1.
    EXPECT_EQ(p.scaleX(), 1.0f);
    EXPECT_EQ(p.scaleY(), 1.0f);
}

constexpr float kInf = std::numeric_limits<float>::infinity();

// In "minOverMax" the measured 40 is under the maximum of 50, yet the minimum of 60 lifts it to
// 60: the minimum wins a conflict. In "badMeasure" NaN and -3 end up as if 0 had been measured,
// and the minimum width of 5 then gives 5 by 0.
INSTANTIATE_TEST_SUITE_P(Cases, ControlSizeTest,
                         ::testing::Values(SizeCase{"measured", kNaN, kNaN, 0, 0, kInf, kInf, 40, 20, 40, 20},
                                           SizeCase{"explicit", 100, 30, 0, 0, kInf, kInf, 40, 20, 100, 30},
                                           SizeCase{"explicitIgnoresLimits", 10, 300, 80, 40, 50, 50, 40, 20, 10, 300},
                                           SizeCase{"min", kNaN, kNaN, 80, 40, kInf, kInf, 40, 20, 80, 40},
                                           SizeCase{"max", kNaN, kNaN, 0, 0, 30, 10, 40, 20, 30, 10},
                                           SizeCase{"minOverMax", kNaN, kNaN, 60, 0, 50, kInf, 40, 20, 60, 20},
                                           SizeCase{"widthOnly", 120, kNaN, 0, 0, kInf, kInf, 40, 20, 120, 20},
                                           SizeCase{"badMeasure", kNaN, kNaN, 5, 0, kInf, kInf, kNaN, -3, 5, 0}),
                         [](const ::testing::TestParamInfo<SizeCase>& p) { return std::string(p.param.name); });

TEST_F(ControlTest, NaNClearsTheExplicitSizeAndBadSizesAreRefused)
{
    Probe p;
    p.setWidth(90);
    p.validate();
    EXPECT_EQ(p.width(), 90.0f);
    p.setWidth(kNaN);
    p.validate();
    EXPECT_EQ(p.width(), 40.0f);

    DebugCapture lines;
    p.setWidth(-1);
    p.setHeight(kInf);
    p.setMinWidth(kNaN);
    p.setMaxHeight(-2);
    p.setPaddingLeft(kInf);
    p.validate();
    EXPECT_EQ(p.width(), 40.0f);
    EXPECT_EQ(p.height(), 20.0f);
    EXPECT_EQ(p.paddingLeft(), 0.0f);
    // Five refused setters, one debug line each. The size is still the measured 40 by 20, and the
    // padding still 0.
    EXPECT_EQ(lines.lines().size(), 5u);
}

TEST_F(ControlTest, ResizeOnlyWhenTheSizeChanges)
{
    Probe p;
    int resizes = 0;
    p.addEventListener(Control::kResize, [&](Event&) { ++resizes; });
    p.validate();
    EXPECT_EQ(resizes, 1);
    // Forces another validation that measures the same 40 by 20, so no resize event may follow.
    p.invalidate();
    p.validate();
    EXPECT_EQ(resizes, 1);
    p.setHeight(50);
    p.validate();
    EXPECT_EQ(resizes, 2);
}

TEST_F(ControlTest, PaddingsAndStyleNames)
{
    Probe p;
    p.setPadding(4);
    p.setPaddingRight(7);
    EXPECT_EQ(p.paddingTop(), 4.0f);
    EXPECT_EQ(p.paddingRight(), 7.0f);
    EXPECT_EQ(p.paddingBottom(), 4.0f);
    EXPECT_EQ(p.paddingLeft(), 4.0f);

    p.addStyleName("a");
    p.addStyleName("b");
    // An empty name is not added, so the list holds two names.
    p.addStyleName("");
    EXPECT_EQ(p.styleNames().size(), 2u);
    p.removeStyleName("a");
    EXPECT_FALSE(p.hasStyleName("a"));
    EXPECT_TRUE(p.hasStyleName("b"));
    // Replaces the whole list, "b" included, where addStyleName appends.
    p.setStyleName("c");
    EXPECT_EQ(p.styleNames().size(), 1u);
    EXPECT_TRUE(p.hasStyleName("c"));
}

TEST_F(ControlTest, ChildrenDecideTheDefaultMeasureAndTheHit)
{
    auto* screen = h.stage().emplaceChild<Screen>();
    auto* quad = screen->emplaceChild<Quad>(30, 10, 0xFF0000);
    // The quad is 30 by 10, so from here it reaches to 50 and 15, which become the screen's
    // measured width and height.
    quad->setPosition(20, 5);
    // Hit before any frame: the control lays itself out first.
    EXPECT_EQ(h.stage().hitTest({25, 8}), quad);
    EXPECT_EQ(screen->width(), 50.0f);
    EXPECT_EQ(screen->height(), 15.0f);

    screen->setWidth(320);
    h.step();
    EXPECT_EQ(screen->width(), 320.0f);
    EXPECT_EQ(screen->scaleX(), 1.0f);
    EXPECT_EQ(screen->height(), 15.0f);
}

TEST_F(ControlTest, DisposedControlsStopValidating)
{
    auto* p = h.stage().emplaceChild<Probe>();
    h.step();
    p->dispose();
    // Disposing twice must do no harm. After it neither invalidate() nor validate() may draw, so
    // the count stays at the 1 from the first frame.
    p->dispose();
    p->invalidate();
    p->validate();
    EXPECT_EQ(p->draws, 1);
    EXPECT_TRUE(p->isDisposed());
}

} // namespace
} // namespace kwibo::platform
