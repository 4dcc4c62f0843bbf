/*
 * Plays one fixed pass through the app, from splash to logout, by tapping widgets, typing text and
 * pressing the back key, then waiting for the state that should follow. Walk owns the demo server,
 * the harness and the app and holds the script; AppTour forwards to it. The script is one chain:
 * each stretch starts on the screen where the one before ended, so moving or dropping a step
 * changes where the next begins. until() steps on until a condition holds, whereas a fixed
 * advance() lets time pass and checks nothing. A failed step throws Failure out of run(), and the
 * rest is not played.
 */
#include "tour/AppTour.h"

#include "app/KwiboOrdavel.h"
#include "app/model/constants/StoreKeyConstants.h"
#include "app/theme/KWButton.h"
#include "app/theme/KWButtonDialog.h"
#include "app/theme/KWButtonNavigation.h"
#include "app/theme/KWTextInput.h"
#include "app/view/categories/CategoriesView.h"
#include "app/view/categories/CategoryComplexCell.h"
#include "app/view/components/Dialog.h"
#include "app/view/components/DialogRating.h"
#include "app/view/components/Meter.h"
#include "app/view/components/Tip.h"
#include "app/view/coupon/CouponCreateView.h"
#include "app/view/general/ScreenView.h"
#include "app/view/login/LoginView.h"
#include "app/view/main/MainView.h"
#include "app/view/meter/MeterView.h"
#include "app/view/navigator/NavigatorView.h"
#include "app/view/settings/SettingsView.h"
#include "app/view/settings/ToggleSwitchCell.h"
#include "app/view/sidemenu/ChildCell.h"
#include "app/view/sidemenu/IconCell.h"
#include "app/view/sidemenu/SideMenuView.h"
#include "app/view/utils/Utils.h"
#include "demo/CouponLog.h"
#include "demo/DemoCertificates.h"
#include "demo/DemoFamily.h"
#include "demo/DemoWebApi.h"
#include "harness/HarnessOptions.h"
#include "harness/HeadlessHarness.h"
#include "harness/ShownScreen.h"
#include "loopback/TempDirectory.h"
#include "platform/controls/Check.h"
#include "platform/debug/DebugConsole.h"
#include "platform/display/Button.h"
#include "platform/display/KeyboardEvent.h"
#include "platform/display/Stage.h"
#include "platform/input/PickerList.h"
#include "platform/input/PickerListItemRenderer.h"
#include "platform/runtime/Runtime.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace kwibo::tour {

class AppTour::Walk {
public:
    explicit Walk(int width, int height, StepHook atStep) : atStep_(std::move(atStep))
    {
        // Each object here is made from the ones before it: the server needs the certificate
        // files, the harness needs the server's URL and the CA file, and the app needs the
        // harness's runtime.
        certs_ = std::make_unique<demo::DemoCertificates>(state_.path() / "demo");
        api_ = std::make_unique<demo::DemoWebApi>(certs_->serverCertFile(), certs_->serverKeyFile(), 0,
                                                  demo::DemoFamily::standard(), coupons_, demo::DemoWebApi::Settings{});
        harness_ = std::make_unique<platform::HeadlessHarness>(HarnessOptions::appScreen(width, height)
                                                                   .unstarted()
                                                                   .webApi(api_->server().url("/"))
                                                                   .trusting(certs_->caFile())
                                                                   .storage(state_.path() / "storage"));
        app_ = std::make_unique<KwiboOrdavel>(harness_->runtime());
    }
    ~Walk()
    {
        // The app was built on the harness's runtime, so it goes first. The server, the
        // certificates and the temporary directory follow as members, in reverse order of
        // declaration.
        app_.reset();
        harness_.reset();
    }

    // Good for one call per Walk: it begins at the splash, and sendCoupon() accepts exactly one
    // recorded coupon.
    void run()
    {
        const auto& parent = api_->family().parent();
        // A step of zero length brings up the first frame before any time has passed, so the shot
        // shows the splash at its start.
        harness_->step(0.0);
        shot("01-splash");
        harness_->advance(0.25);
        shot("02-splash-hiding");

        // The condition is polled while screens change, so login() is tested for null before its
        // button is asked for.
        until("the login screen", [&] { return idleOn("LOGIN") && login() && login()->loginButton(); });
        harness_->advance(0.6);
        shot("03-login");

        // From the login screen: the lost-password page, and the explanation.
        tapOn(*login()->forgotPasswordArea());
        until("the lost-password page", [&] { return onScreen("FORGOT_PASSWORD"); });
        harness_->advance(0.6);
        shot("03b-forgot-password");
        harness_->keyDown(platform::KeyboardEvent::kBack);
        // login() is looked up again after each return instead of being kept, so the script does
        // not depend on the same view object coming back.
        until("back on the login screen", [&] { return idleOn("LOGIN") && login(); });
        tapOn(*login()->explanationButton());
        until("the explanation", [&] { return idleOn("EXPLANATION"); });
        harness_->advance(0.6);
        shot("03c-explanation");
        harness_->keyDown(platform::KeyboardEvent::kBack);
        until("back on the login screen", [&] { return idleOn("LOGIN") && login(); });
        harness_->advance(0.6);

        typeInto(login()->usernameField(), parent.username);
        typeInto(login()->passwordField(), "not-the-password");
        tapOn(*login()->loginButton());
        until("the wrong-password alert", [&] { return login()->isAlertShowing(); });
        harness_->advance(0.4);
        shot("04-wrong-password");
        harness_->advance(2.5);

        // typeInto() only adds keystrokes, so the wrong password has to be erased first or the two
        // would run together. The username is still there from the first attempt.
        clear(login()->passwordField());
        typeInto(login()->passwordField(), parent.password);
        tapOn(*login()->loginButton());
        // Nothing taps the menu button here: after a login the menu has to open by itself, and x
        // == 0 is its open position. The wait for a child cell also makes the back() below valid.
        until("the meter screen with the side menu open",
              [&] { return idleOn("METER") && main()->sideMenu()->x() == 0.0f && !childCells().empty(); });
        harness_->advance(0.5);
        shot("05-meter-side-menu");

        ChildCell* child = childCells().back();
        const int childID = child->userID();
        tapOn(*child);
        // Comparing the avatar's id as well as its presence shows that the tapped child was
        // picked, not another one.
        until("the child's meter with the avatar in the bar", [&] {
            return idleOn("METER") && main()->navigator()->x() == 0.0f && navigator()->avatar() != nullptr &&
                   navigator()->avatarChildID() == childID;
        });
        harness_->advance(3.5);
        shot("06-child-picked");
        until("the meter's button", [&] { return meterButton() != nullptr; });
        harness_->advance(3.0);
        shot("06b-meter-done");

        // On some screens a first-run tip lies over the meter's button.
        dismissTips();
        tapOn(*meterButton());
        until("the categories of the past week", [&] {
            auto* view = categories();
            return idleOn("CATEGORIES") && view && view->quizCell(demo::DemoFamily::ALONE) != nullptr;
        });
        harness_->advance(0.5);
        shot("06c-categories");
        dismissTips();
        tapOn(*categories()->quizCell(demo::DemoFamily::ALONE));
        until("a quiz category's results", [&] { return idleOn("RESULTS"); });
        harness_->advance(1.0);
        shot("06d-results");
        dismissTips();
        // Two levels down, so two back keys. Each waits for its screen before the next key is
        // pressed.
        harness_->keyDown(platform::KeyboardEvent::kBack);
        until("back on the categories", [&] { return idleOn("CATEGORIES"); });
        harness_->keyDown(platform::KeyboardEvent::kBack);
        until("back on the meter", [&] { return idleOn("METER"); });
        harness_->advance(0.5);
        shot("06e-back-to-meter");

        // Starts and ends on the meter screen, where the menu steps below begin. The id is
        // compared with the one the server records.
        sendCoupon(childID);

        openSideMenuAndTap(13);
        until("settings", [&] { return idleOn("SETTINGS"); });
        shot("13-settings");
        auto* settings = ShownScreen::as<SettingsView>(*app_);
        if (!settings || !settings->pushMessagesCell()) {
            throw Failure("no push switch on the settings screen");
        }
        // One tap flips the switch, so the check below passes only if it stood off before. The
        // stored flag has the opposite sense: switch on means DISABLE_PUSH_FORCED reads false.
        tapOn(*settings->pushMessagesCell()->check());
        // No push service on the desktop: only the choice is stored.
        if (!settings->pushMessagesCell()->isChecked() ||
            Utils::loadEncryptedBoolean(harness_->runtime().store(), StoreKeyConstants::DISABLE_PUSH_FORCED)) {
            throw Failure("the push switch did not turn on");
        }
        shot("14-settings-switched-on");
        harness_->keyDown(platform::KeyboardEvent::kBack);
        until("back on the meter", [&] { return idleOn("METER"); });
        shot("15-back-key");

        // The menu's row leads to the same EXPLANATION screen id that the login screen's button
        // opened earlier.
        openSideMenuAndTap(14);
        until("about", [&] { return idleOn("EXPLANATION"); });
        shot("16-about");
        harness_->keyDown(platform::KeyboardEvent::kBack);
        until("back on the meter", [&] { return idleOn("METER"); });

        openSideMenuAndTap(15);
        // An x above 0 means the menu has left its open position; it may still be sliding.
        until("the login screen after logout",
              [&] { return idleOn("LOGIN") && login() && main()->sideMenu()->x() > 0.0f; });
        harness_->advance(0.6);
        shot("17-logged-out");
    }

    // From the bar's reward button: a theme, a reward from the open list and
    // a typed message, sent and checked against what the server recorded;
    // then the rating question answered with no.
    void sendCoupon(int childID)
    {
        tapOn(*navigator()->rewardButton());
        until("the coupon screen", [&] { return idleOn("COUPON_CREATE") && coupon() && coupon()->tipsShowing(); });
        harness_->advance(0.6);
        shot("07-coupon-first-visit");
        // The first-run tip goes with a tap (the meter screen's own stay on
        // that screen, out of sight).
        CouponCreateView* view = coupon();
        for (Tip* tip : harness_->findAll<Tip>()) {
            if (tip->parent() == view) {
                tapOnTip(*tip);
            }
        }
        // Also checks that `view` is still the screen shown, since the pointer is used for the
        // rest of the method.
        until("the tip gone", [&] { return coupon() == view && !view->tipsShowing(); });

        // Theme button 1 is the one the server must record as theme "b" further down.
        tapOn(*view->themeButton(1));
        tapOn(view->list()->button());
        until("the reward list open", [&] { return view->list()->isOpen(); });
        harness_->advance(0.1);
        shot("08-coupon-rewards");
        const int reward = 4;
        // The row is found by its own index, because the order in which findAll() returns the
        // renderers need not be the order in the list.
        platform::PickerListItemRenderer* row = nullptr;
        for (platform::PickerListItemRenderer* each : harness_->findAll<platform::PickerListItemRenderer>()) {
            row = each->index() == reward ? each : row;
        }
        if (!row) {
            throw Failure("no reward row " + std::to_string(reward));
        }
        tapOn(*row);
        until("the reward chosen", [&] { return !view->list()->isOpen() && view->list()->selectedIndex() == reward; });
        // The ë lies outside ASCII, so the comparison with the recorded message also covers its
        // encoding from the keyboard to the server.
        const std::string message = "Zo trots op jou! Veel liefs, Zoë";
        typeInto(view->messageTextInput(), message);
        shot("09-coupon-typed");

        tapOn(*view->sendButton());
        // A dialog can exist before its parts do; isBuilt() has to hold before okButton() is
        // dereferenced.
        until("the send dialog", [&] { return view->dialog() && view->dialog()->isBuilt(); });
        harness_->advance(0.1);
        shot("10-coupon-send");
        tapOn(*view->dialog()->okButton());
        until("the sent alert", [&] { return view->isAlertShowing() && !view->isLoaderShowing(); });
        harness_->advance(0.4);
        shot("11-coupon-sent");

        // Read only once the sent alert is up. The size is tested first, which keeps arrived[0]
        // valid and also catches a coupon sent twice. The reward is compared by its label, as the
        // record holds text and not the list index.
        const auto arrived = coupons_.coupons();
        const std::string rewardText = view->list()->itemLabel(reward);
        if (arrived.size() != 1 || arrived[0].childID != childID || arrived[0].themeID != "b" ||
            arrived[0].message != message || arrived[0].rewardText != rewardText) {
            throw Failure("the demo server did not record the coupon as it was sent");
        }

        until("the rating question", [&] { return view->rating() && view->rating()->isBuilt(); });
        harness_->advance(0.1);
        shot("12-rating");
        // No, thanks: asked never again, and no browser opened.
        tapOn(*view->rating()->cancelButton());
        until("back on the meter after the coupon", [&] { return idleOn("METER"); });
        if (!Utils::loadEncryptedBoolean(harness_->runtime().store(), StoreKeyConstants::RATING)) {
            throw Failure("the rating answer was not stored");
        }
    }

    // Both references point into objects this Walk owns and end with it.
    platform::HeadlessHarness& harness() { return *harness_; }
    KwiboOrdavel& app() { return *app_; }

private:
    MainView* main() const { return app_->mainView(); }
    NavigatorView* navigator() const { return ShownScreen::navigator(*app_); }
    LoginView* login() const { return ShownScreen::as<LoginView>(*app_); }
    CouponCreateView* coupon() const { return ShownScreen::as<CouponCreateView>(*app_); }

    // Shown and settled, busy indicator or not (a page loading in the web view).
    bool onScreen(const std::string& id) const { return ShownScreen::settledOn(*app_, id, true); }
    bool idleOn(const std::string& id) const { return ShownScreen::settledOn(*app_, id); }

    std::vector<ChildCell*> childCells() { return harness_->findAll<ChildCell>(); }
    // Null while another screen is shown or the meter is not there yet, so until() can poll it.
    platform::DisplayObject* meterButton() const
    {
        auto* view = ShownScreen::as<MeterView>(*app_);
        return view && view->meter() ? view->meter()->button() : nullptr;
    }
    CategoriesView* categories() const { return ShownScreen::as<CategoriesView>(*app_); }

    // Each call has its own time limit. When it runs out, the hook first gets the screen as it
    // hangs, then the Failure names `what`. If the hook itself throws, that exception goes out
    // instead.
    void until(const std::string& what, const std::function<bool()>& done)
    {
        if (!harness_->runUntil(done, std::chrono::seconds(20))) {
            shot("failed-waiting");
            throw Failure("never came: " + what);
        }
    }

    // In stage coordinates: bounds of 100 by 40 at (20, 300) give (70, 320).
    platform::Point centre(platform::DisplayObject& object)
    {
        const platform::Rectangle r = object.getBounds(&harness_->stage());
        return {r.x + r.width / 2.0f, r.y + r.height / 2.0f};
    }
    // The touch goes to a point, not to the object, so whatever lies on top there receives it;
    // hence the calls to dismissTips() before taps that a tip could cover. The step afterwards
    // runs a frame with the touch in it.
    void tapOn(platform::DisplayObject& object)
    {
        const platform::Point p = centre(object);
        harness_->tap(p.x, p.y);
        harness_->step();
    }
    // A tip's bounds take in its whole text field, far below the bubble
    // that a parent sees and taps: tap just inside the bubble's corner.
    void tapOnTip(Tip& tip)
    {
        const platform::Point p = tip.localToGlobal({16.0f, 16.0f});
        harness_->tap(p.x, p.y);
        harness_->step();
    }
    // The tap comes first because typed text goes to the field that has the focus.
    void typeInto(KWTextInput* field, const std::string& text)
    {
        if (!field) {
            throw Failure("no text field to type into");
        }
        tapOn(*field);
        harness_->typeText(text);
        harness_->step();
    }
    // One backspace for each unit of the text's size, read once before the loop:
    // "not-the-password" takes 16. The field must not be null.
    void clear(KWTextInput* field)
    {
        tapOn(*field);
        for (std::size_t i = field->text().size(); i > 0; --i) {
            harness_->pressKey(SDLK_BACKSPACE);
        }
        harness_->step();
    }
    // First-run tips lie over the screen until tapped away.
    void dismissTips()
    {
        // Searched afresh on each call, because every tap changes the set.
        const auto shown = [this] {
            std::vector<Tip*> tips;
            const float stageWidth = harness_->stage().stageWidth();
            for (Tip* tip : harness_->findAll<Tip>()) {
                // The closed side menu keeps its own tip off the stage.
                const platform::Rectangle r = tip->getBounds(&harness_->stage());
                // Counts a tip that is at least partly on the stage from left to right. On a stage
                // 640 wide, x = 600 counts; x = 640, or a right edge at 0, does not. A tip already
                // on its way out is skipped, so the loop below moves on to the next one.
                if (!tip->isHiding() && r.x < stageWidth && r.x + r.width > 0.0f) {
                    tips.push_back(tip);
                }
            }
            return tips;
        };
        // At most eight taps, so a tip that ignores them cannot keep the loop going for ever.
        for (int guard = 0; guard < 8 && !shown().empty(); ++guard) {
            tapOnTip(*shown().front());
        }
        // Passes even when no tip was found, which gives late ones time to appear and be caught by
        // the last check.
        harness_->advance(1.5);
        if (!shown().empty()) {
            throw Failure("a first-run tip does not go away when tapped");
        }
    }

    // Returns straight after the tap; the caller waits for the screen the row leads to. The
    // navigator must be showing its menu button.
    void openSideMenuAndTap(int rowID)
    {
        tapOn(*navigator()->sideMenuButton());
        until("the side menu open", [&] { return main()->sideMenu()->x() == 0.0f && navigator()->isIdle(); });
        harness_->advance(0.1);
        for (IconCell* cell : harness_->findAll<IconCell>()) {
            if (cell->id() == rowID) {
                tapOn(*cell);
                return;
            }
        }
        throw Failure("no side-menu row " + std::to_string(rowID));
    }

    // The hook runs on the spot, so the app stays at this step until it returns. An empty hook is
    // allowed.
    void shot(const std::string& name)
    {
        if (atStep_) {
            atStep_(name);
        }
    }

    StepHook atStep_;
    loopback::TempDirectory state_;
    // Filled by the server and read by sendCoupon(). It is declared before api_ so that it
    // outlives the server that writes to it.
    demo::CouponLog coupons_;
    std::unique_ptr<demo::DemoCertificates> certs_;
    std::unique_ptr<demo::DemoWebApi> api_;
    std::unique_ptr<platform::HeadlessHarness> harness_;
    std::unique_ptr<KwiboOrdavel> app_;
};

// The server, harness and app are all up when this returns, but no step is played until run().
AppTour::AppTour(int width, int height, StepHook atStep)
    : walk_(std::make_unique<Walk>(width, height, std::move(atStep)))
{}

// Defined here because deleting a Walk needs its full definition, which the header only declares.
AppTour::~AppTour() = default;

void AppTour::run()
{
    walk_->run();
}

platform::HeadlessHarness& AppTour::harness()
{
    return walk_->harness();
}

KwiboOrdavel& AppTour::app()
{
    return walk_->app();
}

// A plain substring search on a lower-case copy: "IOException" matches, and so does "0 errors".
// The lambda takes unsigned char because std::tolower is undefined for negative values.
bool AppTour::isErrorLine(std::string_view text)
{
    std::string line(text);
    std::transform(line.begin(), line.end(), line.begin(), [](unsigned char c) { return std::tolower(c); });
    return line.find("error") != std::string::npos || line.find("exception") != std::string::npos;
}

} // namespace kwibo::tour
