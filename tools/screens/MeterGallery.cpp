// Draws the meter screen as a parent sees it at the five screen sizes
// (ScreenGallery): the meter at 0.5, 2.2, 3.2 and 6.3 s of
// its animation for each score, the screen with the panel in each of its
// four colours once the animation has ended, the first-run tips, and the
// screen right after login with no child picked. One PNG per scene in the
// folder given (build/screens through the "screens" target).
#include "GalleryMain.h"
#include "ScreenGallery.h"
#include "app/controller/RequestChildrenCommand.h"
#include "app/model/constants/EventConstants.h"
#include "app/model/constants/ScreenConstants.h"
#include "app/model/constants/StoreKeyConstants.h"
#include "app/view/components/Meter.h"
#include "app/view/locale/Globals.h"
#include "app/view/meter/MeterView.h"
#include "app/view/navigator/NavigatorShell.h"
#include "app/view/utils/Utils.h"
#include "platform/files/Directories.h"
#include "platform/files/FileSystem.h"
#include "platform/runtime/Runtime.h"
#include "platform/scrolling/ScrollContainer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kwibo {
namespace {

using Data = ScreenVO::Data;
using testing::NavigatorShell;

// Frames of a tenth of a second: the times stay exact (the last frame is
// cut to fit) and a large software-drawn screen does not take minutes.
constexpr double kFrame = 0.1;

// Runs the app's clock forward in frames of kFrame, so 2.2 s takes about 22 frames.
void advance(NavigatorShell& shell, double seconds)
{
    shell.harness().advance(seconds, kFrame);
}

// Tips as the server writes them, one per level.
const char* const kTips[] = {
    "Anna did not play this week. A short game together after school is a good way to start again.",
    "Anna played on one day this week. Ask her which game she liked best!",
    "Anna played on two days this week. Keep it up: a little practice every day works wonders.",
    "Anna played on three days or more this week. Great job! Send her a coupon to celebrate.",
};

// A tip as long as the server may send: 400 characters.
std::string longTip()
{
    // The sentence has 83 characters, so five of them make 415 and the cut below brings that to
    // exactly 400. The text is plain ASCII, so cutting by bytes cannot split a character, though
    // it does end in mid-sentence.
    std::string tip;
    while (tip.size() < 400) {
        tip += "Anna played on three days this week; a short game every day keeps the habit going. ";
    }
    return tip.substr(0, 400);
}

// Builds the child the scenes show. daysPlayed must not be negative, since it also picks the tip.
std::shared_ptr<ChildVO> anna(int daysPlayed)
{
    auto child = std::make_shared<ChildVO>();
    child->id = 7;
    child->firstname = "Anna";
    child->daysPlayedThisWeek = daysPlayed;
    // Three days or more share the last tip: 2 takes kTips[2], while 3 and anything above take
    // kTips[3].
    child->tip = kTips[std::min(daysPlayed, 3)];
    return child;
}

// The children request would go to the network; nothing here answers it.
void offline(NavigatorShell& shell)
{
    // Without its mapping the event no longer runs the command, so this must come before the
    // screen change that may raise it.
    shell.context().commandMap().unmapEvent<RequestChildrenCommand>(EventConstants::REQUEST_CHILDREN);
}

// Null when no screen is current or the current one is not the meter screen; callers use that as
// their failure sign.
MeterView* meterScreen(NavigatorShell& shell)
{
    return dynamic_cast<MeterView*>(shell.navigator().currentScreen());
}

// Logged in, the child picked in the side menu: its meter screen, shown
// until the meter starts.
MeterView* pickChild(NavigatorShell& shell, int daysPlayed, std::optional<std::string> tip = std::nullopt)
{
    offline(shell);
    auto child = anna(daysPlayed);
    // Only a given tip replaces the one chosen by level; an empty string counts as given, nullopt
    // does not.
    if (tip) {
        child->tip = *tip;
    }
    // The list is set first, so that the active ID names a child already in it.
    shell.children().setChildren(ChildList{child});
    shell.children().setActiveChildID(child->id);
    shell.changeScreen(std::make_shared<ScreenVO>(
        ScreenVO{.id = ScreenConstants::SCREEN_METER, .data = child, .backEnabled = false, .firstInStack = true}));
    auto* view = meterScreen(shell);
    // Steps until the meter exists and has left its initial state, so the times the scenes add
    // afterwards count from the start of the animation and not from the screen change. The limit
    // of 600 frames keeps a meter that never starts from hanging the tool.
    for (int frame = 0; frame < 600 && view != nullptr &&
                        (view->meter() == nullptr || view->meter()->currentState() == Meter::STATE_INIT);
         ++frame) {
        shell.harness().step();
    }
    return view;
}

// The name becomes the file name, so it must be unique. The function returns false when the screen
// did not come up, which ends the whole run.
struct Scene {
    std::string name;
    std::function<bool(NavigatorShell&)> build;
};

std::vector<Scene> scenes()
{
    std::vector<Scene> out;
    for (int score = 0; score <= Meter::kMaxScore; ++score) {
        // The times are kept as text so that the file name shows them as written, as in
        // "meter-score2-0.5s"; std::to_string(0.5) would give "0.500000".
        for (const char* at : {"0.5", "2.2", "3.2", "6.3"}) {
            const double seconds = std::stod(at);
            out.push_back(
                {"meter-score" + std::to_string(score) + "-" + at + "s", [score, seconds](NavigatorShell& shell) {
                     // Saved before the screen opens, so that the first-run tips do not cover the
                     // meter.
                     Utils::saveEncryptedBoolean(shell.harness().runtime().store(), StoreKeyConstants::FIRST_RUN_METER,
                                                 true);
                     if (pickChild(shell, score) == nullptr) {
                         return false;
                     }
                     advance(shell, seconds);
                     return true;
                 }});
        }
    }
    // The levels 0 to 3 match the four entries of kTips, so each picture has its own tip.
    for (int level = 0; level <= 3; ++level) {
        out.push_back({"meter-screen-level" + std::to_string(level), [level](NavigatorShell& shell) {
                           Utils::saveEncryptedBoolean(shell.harness().runtime().store(),
                                                       StoreKeyConstants::FIRST_RUN_METER, true);
                           if (pickChild(shell, level) == nullptr) {
                               return false;
                           }
                           // Later than the last timed picture at 6.3 s, so the meter is at rest
                           // and the panel is showing.
                           advance(shell, 7.0);
                           return true;
                       }});
    }
    // Both pictures share one setup and differ only in the scroll position, showing the top and
    // the end of the same tip.
    for (bool scrolled : {false, true}) {
        out.push_back(
            {scrolled ? "meter-screen-long-tip-scrolled" : "meter-screen-long-tip", [scrolled](NavigatorShell& shell) {
                 Utils::saveEncryptedBoolean(shell.harness().runtime().store(), StoreKeyConstants::FIRST_RUN_METER,
                                             true);
                 auto* view = pickChild(shell, 3, longTip());
                 if (view == nullptr) {
                     return false;
                 }
                 advance(shell, 7.0);
                 if (scrolled && view->tipScroller() != nullptr) {
                     auto& panel = *view->tipScroller();
                     // The end position depends on the height of the laid-out tip, so it is read
                     // only after the 7 s have run. The extra 0.1 s is one frame, in which the new
                     // position takes effect.
                     panel.setVerticalScrollPosition(panel.maxVerticalScrollPosition());
                     advance(shell, 0.1);
                 }
                 return true;
             }});
    }
    // The one scene with a picked child that leaves FIRST_RUN_METER unsaved, which is what brings
    // up the tips.
    out.push_back({"meter-screen-first-run-tips", [](NavigatorShell& shell) {
                       if (pickChild(shell, 2) == nullptr) {
                           return false;
                       }
                       advance(shell, 7.5);
                       return true;
                   }});
    out.push_back({"meter-screen-after-login", [](NavigatorShell& shell) {
                       // No child is picked here, so pickChild() is not used and the request has
                       // to be unmapped directly. The screen gets a string as its data instead of
                       // a child.
                       offline(shell);
                       shell.changeScreen(std::make_shared<ScreenVO>(ScreenVO{.id = ScreenConstants::SCREEN_METER,
                                                                              .data = std::string("METER"),
                                                                              .backEnabled = false,
                                                                              .firstInStack = true,
                                                                              .rewardEnabled = false,
                                                                              .tipsEnabled = false}));
                       advance(shell, 6.0);
                       return meterScreen(shell) != nullptr;
                   }});
    return out;
}

using Size = ScreenGallery::Size;

// Writes 4 pictures per score from 0 to Meter::kMaxScore and 8 more scenes, each at every size.
// Returns 0, or 1 at the first failure.
int run(const std::filesystem::path& out)
{
    std::filesystem::create_directories(out);
    const auto& sizes = ScreenGallery::phoneSizes();
    const std::string market = "us";
    int written = 0;
    for (const Scene& scene : scenes()) {
        for (const Size& size : sizes) {
            // Scenes must not share a shell: most of them save the first-run flag in the store,
            // and the first-run scene needs a store without it.
            NavigatorShell shell(size.width, size.height, market);
            if (!ScreenGallery::loadLocale("meter gallery", market)) {
                return 1;
            }
            if (!scene.build(shell)) {
                std::fprintf(stderr, "meter gallery: scene %s did not build\n", scene.name.c_str());
                return 1;
            }
            // Saved right after the scene's last frame; any further step here would shift the
            // timed meter pictures.
            if (!ScreenGallery::save("meter gallery", shell.harness(),
                                     ScreenGallery::fileFor(out, scene.name, {size.width, size.height}))) {
                return 1;
            }
            ++written;
        }
    }
    std::printf("meter gallery: %d screenshots in %s\n", written, out.c_str());
    return 0;
}

} // namespace
} // namespace kwibo

int main(int argc, char** argv)
{
    // The name given here prefixes the message of an exception that leaves run().
    return kwibo::screens::galleryMain(argc, argv, "meter gallery", kwibo::run);
}
