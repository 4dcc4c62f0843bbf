#pragma once

#include "app/AppStateGuard.h"
#include "app/model/constants/Constants.h"
#include "app/model/constants/LayoutConstants.h"
#include "app/view/general/ViewServices.h"
#include "harness/HarnessOptions.h"
#include "harness/HeadlessHarness.h"
#include "platform/analytics/AnalyticsTracker.h"
#include "platform/analytics/RecordingAnalyticsSink.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/FontRegistry.h"
#include "platform/runtime/Runtime.h"
#include "platform/stageview/StageViewTree.h"
#include "support/ProcessStateGuard.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kwibo::testing {

// The app family from the build's app tree when it is there, else the
// system's Comfortaa under the app's name.
inline void registerAppFonts()
{
    if (!platform::FontRegistry::registerAppFonts(std::string(KWIBO_BINARY_DIR) + "/app")) {
        platform::FontRegistry::registerFont(platform::FontRegistry::kAppFamily, false,
                                             "/usr/share/fonts/truetype/comfortaa/Comfortaa-Regular.ttf");
        platform::FontRegistry::registerFont(platform::FontRegistry::kAppFamily, true,
                                             "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf");
    }
}

// The design screen (320 x 480 points, one pixel each) on virtual time, with
// the services for the views under test on the harness's runtime and a root
// container on the stage for them. Screen metrics are the design ones; what
// a test changes of them, of the device and of the app's and the platform's
// other process-wide settings is put back when it goes.
class ViewStage {
public:
    ViewStage() : harness_(options()), root_(harness_.stage().emplaceChild<platform::DisplayObjectContainer>())
    {
        Constants::setStageWidth(320);
        Constants::setStageHeight(480);
        Constants::setContentScaleFactor(1.0);
        LayoutConstants::setNavBarSize(50);
    }
    ViewStage(const ViewStage&) = delete;
    ViewStage& operator=(const ViewStage&) = delete;

    platform::HeadlessHarness& harness() { return harness_; }
    platform::Stage& stage() { return harness_.stage(); }
    platform::DisplayObjectContainer& root() { return *root_; }
    platform::StageViewTree& viewTree() { return tree_; }
    ViewServices services() { return ViewServices::of(harness_.runtime()); }

    void advance(double seconds) { harness_.advance(seconds); }
    void frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            harness_.step();
        }
    }

private:
    static HarnessOptions options() { return HarnessOptions::appScreen(320, 480).background(0xF3F3F3); }

    // Before the harness: restores once the runtime is gone.
    AppStateGuard appState_;
    platform::HeadlessHarness harness_;
    platform::StageViewTree tree_{harness_.stage()};
    platform::DisplayObjectContainer* root_;
};

// The tracker's page views go to a recording sink in a session of their own
// while it lives (the tracker's runtime outlives it).
class RecordedPageViews {
public:
    explicit RecordedPageViews(platform::AnalyticsTracker& tracker)
        : tracker_(tracker), sink_(std::make_shared<platform::RecordingAnalyticsSink>())
    {
        platform::AnalyticsTracker::setSupportedOverride(true);
        tracker_.setSink(sink_);
        tracker_.startNewSession("UA-12345678-1");
    }
    ~RecordedPageViews()
    {
        tracker_.stopSession();
        tracker_.setSink(nullptr);
    }
    RecordedPageViews(const RecordedPageViews&) = delete;
    RecordedPageViews& operator=(const RecordedPageViews&) = delete;

    std::vector<std::string> paths() const
    {
        std::vector<std::string> out;
        for (const auto& hit : sink_->hits()) {
            if (hit.kind == platform::AnalyticsHit::Kind::Pageview) {
                out.push_back(hit.path);
            }
        }
        return out;
    }

    // The events sent, as category and action.
    std::vector<std::pair<std::string, std::string>> events() const
    {
        std::vector<std::pair<std::string, std::string>> out;
        for (const auto& hit : sink_->hits()) {
            if (hit.kind == platform::AnalyticsHit::Kind::Event) {
                out.emplace_back(hit.category, hit.action);
            }
        }
        return out;
    }

private:
    // Puts back whether analytics counts as supported.
    ProcessStateGuard processState_;
    platform::AnalyticsTracker& tracker_;
    std::shared_ptr<platform::RecordingAnalyticsSink> sink_;
};

} // namespace kwibo::testing
