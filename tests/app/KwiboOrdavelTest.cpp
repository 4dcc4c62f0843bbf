/*
 * Drives the app's entry class from start-up through the first frame, the splash animation and the
 * activation signals, on a headless runtime whose time moves only when a test says so. The fixture
 * builds the runtime, the recording analytics sink and the stored market first; start() then makes
 * the app, and step, advance, activate and deactivate push it along. What came of it is read from
 * the app's getters, the framework, the stage and the sessions and hits in the sink. Fixtures may
 * follow one another within a test, because each puts the process-wide state back when it goes.
 */
#include "app/KwiboOrdavel.h"

#include "app/AppStateGuard.h"
#include "app/model/constants/Constants.h"
#include "app/model/constants/GAConstants.h"
#include "app/model/constants/LayoutConstants.h"
#include "app/model/constants/StoreKeyConstants.h"
#include "app/nativeExtensions/TAVOUtils.h"
#include "app/view/main/MainView.h"
#include "app/view/utils/Utils.h"
#include "platform/analytics/AnalyticsTracker.h"
#include "platform/analytics/RecordingAnalyticsSink.h"
#include "platform/device/AppInvocation.h"
#include "platform/device/DeviceInfo.h"
#include "platform/display/DisplayFramework.h"
#include "platform/display/NativeBitmap.h"
#include "platform/display/NativeDisplayLayer.h"
#include "platform/display/NativeShape.h"
#include "platform/display/Stage.h"
#include "platform/runtime/Runtime.h"
#include "support/ProcessStateGuard.h"

#include "app/model/general/AnalyticsSession.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace kwibo {
namespace {

using platform::RecordingAnalyticsSink;

// The entry class on a headless runtime with virtual time: frames and
// seconds step exactly, activation is sent by hand, analytics is recorded.
class EntryFixture {
public:
    // Makes everything but the app itself, so a test can still look at or change the runtime
    // before calling start(). An empty `storedMarket` leaves the store without a country.
    explicit EntryFixture(int width = 640, int height = 1136, std::optional<std::string> storedMarket = "us")
    {
        platform::RuntimeOptions options;
        options.pixelWidth = width;
        options.pixelHeight = height;
        const auto metrics = ScreenMetrics::compute(width, height);
        // Both scales come from the same computation the tests check against, so runtime and
        // metrics agree on the stage: 640 pixels at a scale of 2 are 320 points.
        options.stageScale = static_cast<float>(metrics->stageScaleFactor);
        options.assetScale = static_cast<float>(metrics->contentScaleFactor);
        options.headless = true;
        options.virtualTime = true;
        options.persistentStore = false;
        options.sound = false;
        auto created = platform::Runtime::create(options);
        if (!created) {
            // The fatal ASSERT macros cannot be used in a constructor, so the failure is recorded
            // and `runtime` stays null.
            ADD_FAILURE() << created.error();
            return;
        }
        runtime = std::move(created).value();
        // Set before the app exists, so the very first session is recorded too.
        runtime->analytics().setSink(sink);
        if (storedMarket) {
            Utils::saveEncryptedString(runtime->store(), StoreKeyConstants::COUNTRY, *storedMarket);
        }
    }
    ~EntryFixture()
    {
        // The app was built on a reference to the runtime and has to go before it. The guard,
        // declared first, is destroyed after both.
        app.reset();
        runtime.reset();
    }

    // Meant to be called once per fixture: a second call would build a new app while the old one
    // is still alive.
    KwiboOrdavel& start()
    {
        app = std::make_unique<KwiboOrdavel>(*runtime);
        return *app;
    }

    // First: the metrics start-up writes and the device utilities instance
    // it makes come back once the app and its runtime are gone.
    testing::AppStateGuard appState;
    // Held here as well as handed to the tracker, so tests can read the sessions and hits
    // directly.
    std::shared_ptr<RecordingAnalyticsSink> sink = std::make_shared<RecordingAnalyticsSink>();
    std::unique_ptr<platform::Runtime> runtime;
    std::unique_ptr<KwiboOrdavel> app;
};

// Start-up alone, without a single frame. The stored "de" must come out as "us" both in the app
// and in the store, and the stage must have the size in points that belongs to the pixels.
TEST(KwiboOrdavelTest, StartUpFixesTheMarketMetricsStageAndSplash)
{
    struct Case {
        int w, h;
        int stageW, stageH, navBar;
        float logoScale;
    };
    for (const Case c : {Case{320, 480, 320, 480, 50, 1.0f}, Case{640, 1136, 320, 568, 57, 1.0f},
                         Case{1080, 1920, 360, 640, 62, 1.5f}, Case{1536, 2048, 341, 455, 47, 1.0f}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        EntryFixture fixture(c.w, c.h, "de");
        KwiboOrdavel& app = fixture.start();
        EXPECT_EQ(app.market(), "us");
        EXPECT_EQ(Utils::loadEncryptedString(fixture.runtime->store(), StoreKeyConstants::COUNTRY).value_or(""), "us");
        EXPECT_EQ(Constants::stageWidth(), c.stageW);
        EXPECT_EQ(Constants::stageHeight(), c.stageH);
        EXPECT_EQ(LayoutConstants::navBarSize(), c.navBar);
        EXPECT_FLOAT_EQ(fixture.runtime->stage().stageWidth(), static_cast<float>(c.stageW));
        EXPECT_FLOAT_EQ(fixture.runtime->stage().stageHeight(), static_cast<float>(c.stageH));

        ASSERT_NE(app.splashLayer(), nullptr);
        EXPECT_EQ(app.splashLayer()->color(), KwiboOrdavel::SPLASH_COLOR);
        EXPECT_FLOAT_EQ(app.splashLayer()->width(), static_cast<float>(c.w));
        EXPECT_FLOAT_EQ(app.splashLayer()->height(), static_cast<float>(c.h));
        ASSERT_NE(app.splashLogo(), nullptr);
        EXPECT_FLOAT_EQ(app.splashLogo()->scaleX(), c.logoScale);
        // Centred on the stage in pixels, each half cut before the subtraction.
        const double scale = app.metrics().stageScaleFactor;
        // At 640 pixels across, 320 * 2 / 2 gives 320; a logo 101 pixels wide would then start at
        // 320 - 50 = 270, where one cut after the subtraction would give 269.
        EXPECT_FLOAT_EQ(app.splashLogo()->x(), static_cast<float>(static_cast<int>(c.stageW * scale / 2) -
                                                                  static_cast<int>(app.splashLogo()->width() / 2)));
        // The grey layer and the logo, both still there because the splash waits for the first
        // frame.
        EXPECT_EQ(fixture.runtime->framework().nativeLayer().numChildren(), 2);
        EXPECT_EQ(app.mainView(), nullptr);
    }
}

// The first frame must start the framework, make the main view and open one session. The stored
// "nl" is kept here, so it selects the Dutch property id.
TEST(KwiboOrdavelTest, ContextCreatedStartsTheSessionAndFrameworkThenHidesTheSplash)
{
    EntryFixture fixture(640, 1136, "nl");
    KwiboOrdavel& app = fixture.start();
    EXPECT_FALSE(fixture.runtime->framework().isStarted());

    fixture.runtime->step(); // "context created" comes from the first frame
    EXPECT_TRUE(fixture.runtime->framework().isStarted());
    ASSERT_NE(app.mainView(), nullptr);
    ASSERT_EQ(fixture.sink->sessions().size(), 1u);
    EXPECT_EQ(fixture.sink->sessions()[0].propertyId, GAConstants::SESSION_KEY_PRODUCTION_NL);
    EXPECT_EQ(fixture.sink->sessions()[0].dispatchIntervalSeconds, 20);

    // Custom variables are visible only on a hit, so a probe page is tracked to read what the
    // session set.
    fixture.runtime->analytics().trackPageview("/APP/PROBE");
    ASSERT_EQ(fixture.sink->hits().size(), 1u);
    const auto& vars = fixture.sink->hits()[0].customVars;
    ASSERT_EQ(vars.size(), 2u);
    EXPECT_EQ(vars[0].name, "OS");
    EXPECT_EQ(vars[0].value, platform::DeviceInfo::os());
    EXPECT_EQ(vars[1].name, "VERSION");
    EXPECT_EQ(vars[1].value, platform::DeviceInfo::appVersion());
    EXPECT_FALSE(fixture.runtime->analytics().debug());
    EXPECT_FALSE(fixture.runtime->analytics().anonymizeIp());
}

// Follows the splash by the clock: halfway at 0.25 s, the layer gone by 0.51 s, the logo still
// there at 2.41 s and gone at 2.51 s.
TEST(KwiboOrdavelTest, SplashSlidesToTheLoginLogoFadesAndGoesAway)
{
    EntryFixture fixture(640, 1136);
    KwiboOrdavel& app = fixture.start();
    const float startY = app.splashLogo()->y();
    // scaleHeight(70) on 640 x 1136 is 80 points: 160 pixels, minus half the logo.
    const float endY = static_cast<float>(static_cast<int>(160 - app.splashLogo()->height() / 2));
    // A frame of no length delivers the context event without using up time, so the advances below
    // count from the start of the animation.
    fixture.runtime->step(0.0);

    fixture.runtime->advance(0.25);
    ASSERT_NE(app.splashLayer(), nullptr);
    EXPECT_GT(app.splashLayer()->alpha(), 0.0f);
    EXPECT_LT(app.splashLayer()->alpha(), 1.0f);
    EXPECT_LT(app.splashLogo()->y(), startY);
    EXPECT_GT(app.splashLogo()->y(), endY);

    fixture.runtime->advance(0.26);
    EXPECT_EQ(app.splashLayer(), nullptr) << "the grey layer goes at the end of its fade";
    ASSERT_NE(app.splashLogo(), nullptr);
    EXPECT_FLOAT_EQ(app.splashLogo()->y(), endY);

    // 0.51 + 1.9 = 2.41 s, just short of the end; the 0.1 s after it crosses the line.
    fixture.runtime->advance(1.9);
    EXPECT_NE(app.splashLogo(), nullptr) << "the logo lingers 2 s over the login logo";
    fixture.runtime->advance(0.1);
    EXPECT_EQ(app.splashLogo(), nullptr);
    EXPECT_EQ(fixture.runtime->framework().nativeLayer().numChildren(), 0);

    // A context restored later finds no splash and starts nothing new.
    fixture.runtime->framework().contextCreated().dispatch();
    fixture.runtime->advance(3.0);
    EXPECT_EQ(fixture.runtime->framework().nativeLayer().numChildren(), 0);
    EXPECT_EQ(fixture.sink->sessions().size(), 1u);
}

// Activation and the first context can come in either order, and deactivation can come before
// both. Each block takes one order on a fixture of its own, so session counts start at zero.
TEST(KwiboOrdavelTest, ActivationOrdersOfTheLifecycle)
{
    {
        SCOPED_TRACE("activation before the first context creation");
        EntryFixture fixture;
        KwiboOrdavel& app = fixture.start();
        fixture.runtime->invocation().activate();
        EXPECT_TRUE(fixture.runtime->framework().isStarted());
        EXPECT_NE(app.mainView(), nullptr);
        EXPECT_EQ(fixture.sink->sessions().size(), 1u);
        fixture.runtime->step(); // context created finds the framework started
        EXPECT_EQ(fixture.sink->sessions().size(), 1u);
        EXPECT_NE(app.splashLayer(), nullptr);
        // Longer than the 0.51 s within which the layer fades, counted from the frame above.
        fixture.runtime->advance(0.6);
        EXPECT_EQ(app.splashLayer(), nullptr) << "the splash still hides";
    }
    {
        SCOPED_TRACE("activation after the context: always a new session");
        EntryFixture fixture;
        fixture.start();
        fixture.runtime->step();
        fixture.runtime->invocation().activate();
        // One session from the context creation and one from the activation, though the framework
        // was already running.
        EXPECT_EQ(fixture.sink->sessions().size(), 2u);
        fixture.runtime->invocation().deactivate();
        EXPECT_FALSE(fixture.runtime->framework().isStarted());
        // Deactivation stops the session that is open; the next activation opens a third instead
        // of resuming it.
        EXPECT_TRUE(fixture.sink->sessions().back().stopped);
        fixture.runtime->invocation().activate();
        EXPECT_TRUE(fixture.runtime->framework().isStarted());
        EXPECT_EQ(fixture.sink->sessions().size(), 3u);
    }
    {
        SCOPED_TRACE("deactivation before any session stops rendering only");
        EntryFixture fixture;
        KwiboOrdavel& app = fixture.start();
        fixture.runtime->invocation().deactivate();
        EXPECT_FALSE(fixture.runtime->framework().isStarted());
        EXPECT_TRUE(fixture.sink->sessions().empty());
        EXPECT_EQ(app.mainView(), nullptr);
    }
}

TEST(KwiboOrdavelTest, WithoutAnalyticsSupportTheAppStillRuns)
{
    const testing::ProcessStateGuard processState;
    // Set before the fixture exists, so the fixture's own guard finds the override and leaves it
    // in place; the guard above undoes it at the end of the test.
    platform::AnalyticsTracker::setSupportedOverride(false);
    {
        EntryFixture fixture;
        KwiboOrdavel& app = fixture.start();
        fixture.runtime->step();
        // Together with the frame above, this takes the app through context creation, deactivation
        // and activation, the three points where sessions are otherwise started or stopped.
        fixture.runtime->invocation().deactivate();
        fixture.runtime->invocation().activate();
        EXPECT_TRUE(fixture.runtime->framework().isStarted());
        EXPECT_NE(app.mainView(), nullptr);
        EXPECT_TRUE(fixture.sink->sessions().empty());
    }
}

// A market without a property id of its own, such as "de", falls back to the American one.
TEST(KwiboOrdavelTest, PropertyIdPerMarket)
{
    EXPECT_STREQ(AnalyticsSession::propertyIdFor("nl"), GAConstants::SESSION_KEY_PRODUCTION_NL);
    EXPECT_STREQ(AnalyticsSession::propertyIdFor("us"), GAConstants::SESSION_KEY_PRODUCTION_US);
    EXPECT_STREQ(AnalyticsSession::propertyIdFor("pl"), GAConstants::SESSION_KEY_PRODUCTION_PL);
    EXPECT_STREQ(AnalyticsSession::propertyIdFor("de"), GAConstants::SESSION_KEY_PRODUCTION_US);
}

} // namespace
} // namespace kwibo
