/*
 * Starts whole Runtimes, bare through Runtime::create() or inside a HeadlessHarness, and checks
 * what they set up, what they refuse and what they leave behind. A process holds one Runtime at a
 * time, so each must be destroyed before another can be created. DeviceInfo, Directories and
 * FontRegistry are process-wide and follow the Runtime's life, so tests compare them during and
 * after it. On virtual time frames are moved by hand with step() or advance(), while run() needs
 * system time. Replies and web view outcomes reach their listeners in a frame, and
 * timeUntilNextWork() tells how long the loop may sleep before one is needed.
 */
#include "platform/runtime/Runtime.h"

#include "harness/HeadlessHarness.h"
#include "loopback/LoopbackServer.h"
#include "loopback/TempDirectory.h"
#include "platform/device/AppInvocation.h"
#include "platform/device/DeviceInfo.h"
#include "platform/device/InvokeEvent.h"
#include "platform/display/DisplayFramework.h"
#include "platform/display/EventType.h"
#include "platform/display/FontRegistry.h"
#include "platform/display/KeyboardEvent.h"
#include "platform/display/Stage.h"
#include "platform/files/Directories.h"
#include "platform/http/CurlLibrary.h"
#include "platform/http/HttpClient.h"
#include "platform/http/HttpCompleteEvent.h"
#include "platform/store/EncryptedStore.h"
#include "platform/time/FrameClock.h"
#include "platform/time/FrameLoop.h"
#include "platform/time/TimeSource.h"
#include "platform/webview/RecordingWebView.h"
#include "platform/webview/WebView.h"
#include "platform/webview/WebViewHost.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kwibo::platform {
namespace {

// The common starting point: no window, no sound, no stored data, and time that moves only when
// told to. Tests change single fields of the copy they get.
RuntimeOptions headless()
{
    RuntimeOptions o;
    o.headless = true;
    o.virtualTime = true;
    o.persistentStore = false;
    o.sound = false;
    return o;
}

TEST(RuntimeTest, OneAtATimeHandedToItsOwnerAndGoneWithIt)
{
    // Tests in this process share the one slot, so a runtime leaked by an earlier test would show
    // here.
    EXPECT_FALSE(Runtime::exists());
    {
        auto created = Runtime::create(headless());
        ASSERT_TRUE(created) << created.error();
        ASSERT_NE(created.value(), nullptr);
        EXPECT_TRUE(Runtime::exists());
        auto second = Runtime::create(headless());
        EXPECT_FALSE(second);
        EXPECT_NE(second.error().find("exists"), std::string::npos) << second.error();
        // A refused second one leaves the first in place: still there, still
        // refusing others, still running.
        EXPECT_TRUE(Runtime::exists());
        EXPECT_FALSE(Runtime::create(headless()));
        created.value()->step();
        EXPECT_EQ(created.value()->loop().frameCount(), 1u);
    }
    EXPECT_FALSE(Runtime::exists());
    auto next = Runtime::create(headless());
    EXPECT_TRUE(next) << "gone with its owner, a runtime makes room for the next";
}

TEST(RuntimeTest, BadOptionsGiveAClearErrorAndNoRuntime)
{
    struct Case {
        const char* name = nullptr;
        RuntimeOptions options;
        // A fragment the message must contain, not the whole text.
        const char* error = nullptr;
    };
    RuntimeOptions missingCa = headless();
    missingCa.caFile = "/no/such/ca.pem";
    RuntimeOptions folderCa = headless();
    // The path exists, so a check for existence alone would let it through.
    folderCa.caFile = "/";
    RuntimeOptions plainApi = headless();
    // Plain HTTP is refused even for a loopback address.
    plainApi.apiUrl = "http://127.0.0.1:8080/";
    RuntimeOptions noHost = headless();
    noHost.apiUrl = "https://";
    for (const auto& c :
         {Case{"missing CA file", missingCa, "/no/such/ca.pem"}, Case{"CA is a folder", folderCa, "CA"},
          Case{"plain HTTP API", plainApi, "https://"}, Case{"API without a host", noHost, "https://"}}) {
        SCOPED_TRACE(c.name);
        auto created = Runtime::create(c.options);
        EXPECT_FALSE(created);
        EXPECT_NE(created.error().find(c.error), std::string::npos) << created.error();
        // A failed create must free the slot again, or the next case would fail because a runtime
        // exists and not for its own reason.
        EXPECT_FALSE(Runtime::exists());
    }
}

TEST(RuntimeTest, TheApiUrlGetsItsFinalSlash)
{
    // One URL lacks the slash, the other has it along with an upper-case scheme, which must be
    // accepted too.
    for (const char* given : {"https://127.0.0.1:5/api", "HTTPS://127.0.0.1:5/api/"}) {
        RuntimeOptions o = headless();
        o.apiUrl = given;
        auto created = Runtime::create(o);
        ASSERT_TRUE(created) << created.error();
        ASSERT_TRUE(created.value()->apiUrlOverride().has_value());
        EXPECT_EQ(created.value()->apiUrlOverride()->back(), '/') << given;
        // The expected length is 24: the first URL grows from 23 by one slash, and the second must
        // not gain another. Comparing lengths leaves the case of the scheme open.
        EXPECT_EQ(created.value()->apiUrlOverride()->size(), std::string("https://127.0.0.1:5/api/").size());
    }
    auto none = Runtime::create(headless());
    ASSERT_TRUE(none);
    EXPECT_FALSE(none.value()->apiUrlOverride().has_value());
}

TEST(RuntimeTest, StageScaleAndAssetScaleAndNonsenseScales)
{
    // The first two fields are inputs; stageWidth and the two want fields are expected results.
    struct Case {
        float stageScale;
        float assetScale;
        float stageWidth;
        float wantStageScale;
        float wantAssetScale;
    };
    // The stage width is the pixel width divided by the stage scale alone: 1080 / 2 = 540 and 1080
    // / 3 = 360, whatever the asset scale. Scales of 0 and -1 both fall back to 1, which leaves
    // 1080.
    for (const auto& c : {Case{2.0f, 2.0f, 540.0f, 2.0f, 2.0f}, Case{3.0f, 1.5f, 360.0f, 3.0f, 1.5f},
                          Case{0.0f, -1.0f, 1080.0f, 1.0f, 1.0f}}) {
        SCOPED_TRACE(c.stageScale);
        RuntimeOptions o = headless();
        o.pixelWidth = 1080;
        o.pixelHeight = 1920;
        o.stageScale = c.stageScale;
        o.assetScale = c.assetScale;
        auto created = Runtime::create(o);
        ASSERT_TRUE(created) << created.error();
        Runtime& rt = *created.value();
        EXPECT_FLOAT_EQ(rt.stageScale(), c.wantStageScale);
        EXPECT_FLOAT_EQ(rt.assetScale(), c.wantAssetScale);
        EXPECT_FLOAT_EQ(rt.stage().stageWidth(), c.stageWidth);
        EXPECT_FLOAT_EQ(rt.stage().contentScaleFactor(), c.wantStageScale);
    }
}

TEST(RuntimeTest, DeviceInfoReportsTheWindowWhileTheRuntimeLives)
{
    // Noted before any runtime is made here, so the later checks prove that the old values come
    // back, whatever they were.
    const int width = DeviceInfo::screenWidth();
    const int height = DeviceInfo::screenHeight();
    const double dpi = DeviceInfo::screenDpi();
    {
        RuntimeOptions o = headless();
        o.pixelWidth = 1080;
        o.pixelHeight = 1920;
        o.screenDpi = 480.0;
        auto created = Runtime::create(o);
        ASSERT_TRUE(created) << created.error();
        EXPECT_EQ(DeviceInfo::screenWidth(), 1080);
        EXPECT_EQ(DeviceInfo::screenHeight(), 1920);
        EXPECT_DOUBLE_EQ(DeviceInfo::screenDpi(), 480.0);
    }
    EXPECT_EQ(DeviceInfo::screenWidth(), width);
    EXPECT_EQ(DeviceInfo::screenHeight(), height);
    EXPECT_DOUBLE_EQ(DeviceInfo::screenDpi(), dpi);

    // Headless, with no density given: DeviceInfo's phone default.
    auto created = Runtime::create(headless());
    ASSERT_TRUE(created) << created.error();
    EXPECT_EQ(DeviceInfo::screenWidth(), 640);
    EXPECT_EQ(DeviceInfo::screenHeight(), 960);
    EXPECT_DOUBLE_EQ(DeviceInfo::screenDpi(), DeviceInfo::kDefaultScreenDpi);
}

TEST(RuntimeTest, FontsAndDirectoriesAreSetForItsLifeOnly)
{
    // Both folders are declared outside the inner scope, so they are still there while the runtime
    // and its store shut down.
    loopback::TempDirectory app;
    loopback::TempDirectory storage;
    {
        RuntimeOptions o = headless();
        o.applicationDirectory = app.path();
        // A subfolder that does not exist yet; the store's file is expected directly inside it.
        o.storageDirectory = storage.path() / "kwibo";
        o.persistentStore = true;
        auto created = Runtime::create(o);
        ASSERT_TRUE(created) << created.error();
        EXPECT_EQ(Directories::applicationDirectory(), app.path());
        EXPECT_TRUE(created.value()->store().isPersistent());
        EXPECT_EQ(created.value()->store().file(), storage.path() / "kwibo" / EncryptedStore::kFileName);
        // No font in this tree: nothing registered, text falls back.
        EXPECT_FALSE(FontRegistry::isRegistered(FontRegistry::kAppFamily, false));
    }
    // With the runtime gone, the directory is the build's own app folder again, not the temporary
    // one.
    EXPECT_EQ(Directories::applicationDirectory(), std::filesystem::path(KWIBO_BINARY_DIR) / "app");

    {
        auto created = Runtime::create(headless());
        ASSERT_TRUE(created) << created.error();
        EXPECT_TRUE(FontRegistry::isRegistered(FontRegistry::kAppFamily, false)) << "the build's font";
        EXPECT_TRUE(FontRegistry::isRegistered(FontRegistry::kAppFamily, true));
        EXPECT_FALSE(created.value()->store().isPersistent());
    }
    // The registry outlives the runtime, so the fonts must be taken out of it explicitly when the
    // runtime goes.
    EXPECT_FALSE(FontRegistry::isRegistered(FontRegistry::kAppFamily, false));
}

TEST(RuntimeTest, WindowFocusAndMinimiseBecomeActivateAndDeactivate)
{
    HeadlessHarness h;
    std::vector<std::string> events;
    AppInvocation& app = h.runtime().invocation();
    auto a = app.addEventListener(AppInvocation::ACTIVATE, [&](Event&) { events.push_back("activate"); });
    auto d = app.addEventListener(AppInvocation::DEACTIVATE, [&](Event&) { events.push_back("deactivate"); });
    EXPECT_FALSE(app.isActive());

    // Sends a window event through the harness as SDL would report it. The event is zeroed first,
    // so the fields not set here hold no stray values.
    auto window = [&h](SDL_WindowEventID id) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = static_cast<Uint8>(id);
        h.sendEvent(e);
    };
    window(SDL_WINDOWEVENT_FOCUS_GAINED);
    window(SDL_WINDOWEVENT_RESTORED); // a repeated report changes nothing
    window(SDL_WINDOWEVENT_MINIMIZED);
    window(SDL_WINDOWEVENT_FOCUS_LOST);
    h.activate();
    h.deactivate();
    // Six reports make four events, because only a change of state counts: gained activates,
    // restored adds nothing, minimised deactivates, focus lost adds nothing, then the harness
    // activates and deactivates once more.
    EXPECT_EQ(events, (std::vector<std::string>{"activate", "deactivate", "activate", "deactivate"}));
}

TEST(RuntimeTest, TheLaunchArgumentsArriveAsOneInvokeForTheFirstListener)
{
    struct Case {
        std::vector<std::string> arguments;
    };
    // The second case has no arguments at all: an invoke must still arrive, with an empty list.
    for (const auto& c : {Case{{"kwibo://{\"child_id\":7}", "--extra"}}, Case{{}}}) {
        HeadlessHarness::Options o;
        o.runtime.launchArguments = c.arguments;
        HeadlessHarness h(o);
        std::vector<std::vector<std::string>> invokes;
        // Added after start, as the root view does: the held invoke comes at once.
        auto listener = h.runtime().invocation().addEventListener(
            InvokeEvent::INVOKE, [&](Event& e) { invokes.push_back(static_cast<InvokeEvent&>(e).arguments()); });
        ASSERT_EQ(invokes.size(), 1u);
        EXPECT_EQ(invokes.front(), c.arguments);
        // Half a second of frames shows that the held invoke is delivered once and not again on
        // later frames.
        h.advance(0.5);
        EXPECT_EQ(invokes.size(), 1u);
    }
}

TEST(RuntimeTest, TheFrameLoopPollsTheHttpClientAndWaitsAtMostAFrameWhilePending)
{
    // Declared before the harness, so it is destroyed after it and the client goes first.
    loopback::LoopbackServer server;
    loopback::ServerReply slow;
    slow.body = "late";
    // Long enough for the request to be still pending when the wait is measured below.
    slow.delay = std::chrono::milliseconds(100);
    server.reply("GET", "/slow", slow);
    HeadlessHarness h;
    // Takes the first frame out of the way, so that the loop is idle when it is asked for its next
    // work.
    h.step();
    EXPECT_EQ(h.loop().timeUntilNextWork(), std::nullopt) << "idle: nothing to wake for";

    auto request = h.runtime().http().get(server.url("/slow"));
    int completes = 0;
    request->addEventListener(HttpCompleteEvent::COMPLETE, [&](Event&) { ++completes; });
    const auto wait = h.loop().timeUntilNextWork();
    ASSERT_TRUE(wait.has_value()) << "a pending request wakes the loop";
    // A reply raises no frame by itself, so a pending request caps the sleep; a longer wait would
    // delay the reply by as much.
    EXPECT_LE(*wait, Runtime::kNetworkWaitSeconds);
    // Only frames poll: nobody calls the client here.
    ASSERT_TRUE(h.runUntil([&] { return completes > 0; }));
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(h.loop().timeUntilNextWork(), std::nullopt) << "idle again once the reply is in";
}

// Start-up shows its first frame before libcurl is loaded: a request made
// while the app starts goes out on the frame after.
TEST(RuntimeTest, TheFirstFrameIsPresentedBeforeLibcurlLoads)
{
    loopback::LoopbackServer server;
    server.reply("GET", "/version", {200, {}, "ok", "text/plain", {}});
    // Another test of this process may have loaded it already.
    const bool loadedBefore = CurlLibrary::isLoaded();
    HeadlessHarness h;
    auto request = h.runtime().http().get(server.url("/version"));
    int completes = 0;
    request->addEventListener(HttpCompleteEvent::COMPLETE, [&](Event&) { ++completes; });

    // The request already exists during this first frame, yet it may only be queued: the library
    // stays unloaded and the server sees nothing until a later frame.
    h.step();
    EXPECT_EQ(h.loop().frameCount(), 1u);
    if (!loadedBefore) {
        EXPECT_FALSE(CurlLibrary::isLoaded()) << "loaded before the first frame was presented";
    }
    EXPECT_EQ(server.requestCount(), 0u);
    ASSERT_TRUE(h.runUntil([&] { return completes > 0; }));
    EXPECT_TRUE(CurlLibrary::isLoaded());
}

// The real loop on system time: a reply wakes it and nothing else does.
TEST(RuntimeTest, TheRealLoopWakesForAReplyAndQuits)
{
    loopback::LoopbackServer server;
    loopback::ServerReply reply;
    reply.body = "ok";
    reply.delay = std::chrono::milliseconds(50);
    server.reply("GET", "/r", reply);
    RuntimeOptions o = headless();
    // Virtual time would make run() refuse, so this test builds its own runtime instead of using
    // the harness.
    o.virtualTime = false;
    auto created = Runtime::create(o);
    ASSERT_TRUE(created) << created.error();
    Runtime& rt = *created.value();
    bool replied = false;
    auto request = rt.http().get(server.url("/r"));
    // Quitting from the listener is what ends run(), so the loop has to wake and poll for the
    // reply to get out in time.
    request->addEventListener(HttpCompleteEvent::COMPLETE, [&](Event&) {
        replied = true;
        rt.requestQuit();
    });
    // A failsafe far beyond the reply: a loop that never wakes still ends.
    rt.frameClock().delayCall(20.0, [&rt] { rt.requestQuit(); });
    const double start = rt.timeSource().now();
    EXPECT_EQ(rt.run(), 0);
    EXPECT_TRUE(replied);
    // Tells the two ways out apart: the reply is due after 50 ms, while the failsafe would end the
    // loop only after 20 s and so break this limit.
    EXPECT_LT(rt.timeSource().now() - start, 10.0);
    EXPECT_EQ(rt.framework().framesDrawn(), 0u) << "the framework was never started: nothing is drawn";
}

// The frames pump the web views: a load's outcome arrives without anyone
// calling pump(), and only the frame after it is due wakes the loop.
TEST(RuntimeTest, TheFrameLoopPumpsTheWebViewsAndTheirBackKeyReachesTheStage)
{
    HeadlessHarness h;
    WebViewHost& host = h.runtime().webViews();
    EXPECT_EQ(host.backend(), WebViewHost::Backend::Recording) << "headless: nothing shown or fetched";
    auto view = host.createView();
    // The same object seen as its recording type, which lets the test decide when a load ends. The
    // raw pointer is good only while view holds the object.
    auto* recording = dynamic_cast<RecordingWebView*>(view.get());
    ASSERT_NE(recording, nullptr);
    int completes = 0;
    view->addEventListener(WebView::COMPLETE, [&](Event&) { ++completes; });
    view->loadURL("https://example.org/page");
    h.step();
    EXPECT_EQ(h.loop().timeUntilNextWork(), std::nullopt) << "a load in flight alone makes no work";
    // Only notes the outcome; the listener hears of it in the next frame's pump, so completes is
    // still 0 below.
    ASSERT_TRUE(recording->completeLoad());
    const auto wait = h.loop().timeUntilNextWork();
    ASSERT_TRUE(wait.has_value()) << "a due outcome wakes the loop";
    // Zero means the frame is due at once, unlike nullopt, which means there is nothing to wait
    // for.
    EXPECT_EQ(*wait, 0.0);
    EXPECT_EQ(completes, 0) << "outcomes come only from a pump";
    h.step();
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(h.loop().timeUntilNextWork(), std::nullopt);

    std::vector<std::uint32_t> keys;
    h.runtime().stage().addEventListener(EventType::KeyDown, [&](Event& e) {
        if (auto* key = dynamic_cast<KeyboardEvent*>(&e)) {
            keys.push_back(key->keyCode());
        }
    });
    // Stands for a back press inside a web view, which must arrive at the stage as an ordinary
    // key-down with the back key code.
    host.backPressed().dispatch();
    EXPECT_EQ(keys, std::vector<std::uint32_t>{KeyboardEvent::kBack});
}

TEST(RuntimeTest, AWebViewStillHeldWhenTheRuntimeGoesIsDisposed)
{
    // Held outside the scope, so the view object itself survives the runtime and can be asked
    // about its state afterwards.
    std::shared_ptr<WebView> view;
    {
        auto created = Runtime::create(headless());
        ASSERT_TRUE(created) << created.error();
        view = created.value()->webViews().createView();
        view->attach();
        // Leaves a load in flight, so that the shutdown has to end the load as well as dispose the
        // view.
        view->loadURL("https://example.org/");
    }
    EXPECT_TRUE(view->isDisposed()) << "no view outlives the window it was shown in";
    EXPECT_FALSE(view->isLoading());
}

TEST(RuntimeTest, RunNeedsSystemTime)
{
    // The harness runs on virtual time, which does not pass by itself, so run() returns 1 instead
    // of waiting.
    HeadlessHarness h;
    EXPECT_EQ(h.runtime().run(), 1);
}

TEST(RuntimeTest, AWindowedRuntimeOnTheDummyVideoDriver)
{
    // Starts from the plain defaults and not from headless(), since a window and system time are
    // what is tested here.
    RuntimeOptions o;
    o.pixelWidth = 320;
    o.pixelHeight = 480;
    o.stageScale = 1.0f;
    o.sound = false;
    o.persistentStore = false;
    auto created = Runtime::create(o);
    // A machine that cannot open a window skips the test instead of failing it.
    if (!created) {
        GTEST_SKIP() << "no video driver: " << created.error();
    }
    EXPECT_FALSE(created.value()->isHeadless());
    EXPECT_FALSE(created.value()->hasVirtualTime());
    EXPECT_EQ(DeviceInfo::screenWidth(), 320);
    // No density was given, so its exact value is left open and only its sign is checked.
    EXPECT_GT(DeviceInfo::screenDpi(), 0.0);
}

} // namespace
} // namespace kwibo::platform
