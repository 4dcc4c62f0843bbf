#pragma once

// The shared world (shell, recorded analytics, fake browser) with a
// child's meter screen shown and the coupon screen opened from the bar's
// reward button, as the parent reaches it. The web service is replaced
// (unless told otherwise) by one that keeps every coupon and answers when
// the test says (or within the call, when a reply is queued), and
// "SUBMIT_REWARD", "BACK_SCREEN" and "CHANGE_SCREEN" are written down. Used
// by the coupon screen's tests and its screenshot tool.

#include "app/events/VanillaEvent.h"
#include "app/model/children/ChildrenModel.h"
#include "app/model/constants/EventConstants.h"
#include "app/model/constants/ScreenConstants.h"
#include "app/model/constants/StoreKeyConstants.h"
#include "app/model/reward/RewardModel.h"
#include "app/model/service/IWebService.h"
#include "app/model/service/WebServiceResultVO.h"
#include "app/view/ShellWorld.h"
#include "app/view/coupon/CouponCreateView.h"
#include "app/view/utils/Utils.h"
#include "platform/display/Button.h"
#include "platform/display/DisplayObject.h"
#include "platform/runtime/RuntimeOptions.h"

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kwibo::testing {

// Keeps the coupons it is given; each waits for replySuccess or
// replyFailure (which answer the oldest coupon still waiting) unless a
// reply was queued, which answers within the call. Like the app's own
// service it names the answered coupon in the reward model meanwhile.
class RewardWebService : public IWebService {
public:
    struct Reply {
        bool ok = true;
        std::int32_t status = 0;
        std::optional<std::string> message;
    };
    static Reply success() { return {}; }
    static Reply failure(std::int32_t status, std::optional<std::string> message)
    {
        return {false, status, std::move(message)};
    }

    RewardWebService(platform::EventDispatcher& bus, std::shared_ptr<RewardModel> rewards)
        : _bus(bus), _rewards(std::move(rewards))
    {}

    void setParser(std::shared_ptr<IWebServiceParser>) override {}
    void login(const std::shared_ptr<AccountVO>&) override {}
    void logout() override {}
    void versionCheck(const std::string&, const std::string&) override {}
    void requestChildren() override {}
    void requestCategories() override {}
    void requestResults() override {}
    void submitReward(const std::shared_ptr<RewardVO>& reward) override
    {
        // A copy: what was sent, whatever the model holds later.
        coupons.push_back(reward ? *reward : RewardVO{});
        _waiting.push_back(reward);
        waiting = true;
        if (!immediate.empty()) {
            const Reply reply = immediate.front();
            immediate.pop_front();
            answer(reply);
        }
    }

    void answer(const Reply& reply)
    {
        std::shared_ptr<RewardVO> coupon;
        if (!_waiting.empty()) {
            coupon = _waiting.front();
            _waiting.pop_front();
        }
        waiting = !_waiting.empty();
        _rewards->setAnswered(coupon);
        if (reply.ok) {
            _bus.dispatchEvent(VanillaEvent(EventConstants::SUBMIT_REWARD_SUCCESS));
        } else {
            auto result = std::make_shared<WebServiceResultVO>();
            result->status = reply.status;
            result->message = reply.message;
            _bus.dispatchEvent(VanillaEvent(EventConstants::SUBMIT_REWARD_FAILED, result));
        }
        _rewards->setAnswered(nullptr);
    }
    void replySuccess() { answer(success()); }
    void replyFailure(std::int32_t status, std::optional<std::string> message)
    {
        answer(failure(status, std::move(message)));
    }

    std::vector<RewardVO> coupons;
    std::deque<Reply> immediate;
    bool waiting = false;

private:
    platform::EventDispatcher& _bus;
    std::shared_ptr<RewardModel> _rewards;
    std::deque<std::shared_ptr<RewardVO>> _waiting;
};

class CouponWorld : public ShellWorld {
public:
    static constexpr std::int32_t CHILD_ID = 7;
    static constexpr const char* CHILD_NAME = "Anna";

    // scripted false keeps the app's own web service (for a test server).
    explicit CouponWorld(int width = 320, int height = 480, std::string market = "us", bool scripted = true,
                         platform::RuntimeOptions runtime = {})
        : ShellWorld(width, height, std::move(market), std::move(runtime))
    {
        auto& injector = _shell.context().injector();
        _rewards = injector.getInstance<RewardModel>();
        _web = std::make_shared<RewardWebService>(_shell.context().eventDispatcher(), _rewards);
        if (scripted) {
            answerWith(_web);
        }

        listen({EventConstants::SUBMIT_REWARD, EventConstants::BACK_SCREEN, EventConstants::CHANGE_SCREEN},
               [this](VanillaEvent& vanilla) {
                   bus.push_back(vanilla.type());
                   if (auto vo = vanilla.screenVO()) {
                       screens.push_back(vo);
                   }
               });

        auto child = std::make_shared<ChildVO>();
        child->id = CHILD_ID;
        child->firstname = CHILD_NAME;
        _shell.children().setChildren(ChildList{child});
    }

    CouponWorld(const CouponWorld&) = delete;
    CouponWorld& operator=(const CouponWorld&) = delete;

    // The scripted service (unused when the app's own one was kept).
    RewardWebService& web() { return *_web; }
    RewardModel& rewards() { return *_rewards; }

    // The child's meter screen as the root of the stack (the child active),
    // then the reward button; the coupon screen built and shown.
    CouponCreateView* open(bool firstRunTipSeen = true)
    {
        if (firstRunTipSeen) {
            Utils::saveEncryptedBoolean(harness().runtime().store(), StoreKeyConstants::FIRST_RUN_COUPON, true);
        }
        // The meter screen below keeps its own tips to itself.
        Utils::saveEncryptedBoolean(harness().runtime().store(), StoreKeyConstants::FIRST_RUN_METER, true);
        _shell.changeScreen(std::make_shared<ScreenVO>(ScreenVO{
            .id = ScreenConstants::SCREEN_METER, .data = CHILD_ID, .backEnabled = false, .firstInStack = true}));
        settle();
        tapCentre(*navigator().rewardButton());
        settle();
        analytics().clear();
        bus.clear();
        screens.clear();
        return coupon();
    }
    // The screen on top, or null when it is not the coupon screen.
    CouponCreateView* coupon() { return dynamic_cast<CouponCreateView*>(navigator().currentScreen()); }

    // Frames of 50 ms: every step of these screens is a tween, a delayed
    // call or a load, none of which needs finer frames.
    void settle(double seconds = 1.1) { _shell.harness().advance(seconds, 0.05); }

    // A frame drawn before each tap, as a device shows one before a finger lands.
    void tapCentre(const platform::DisplayObject& object)
    {
        _shell.harness().renderNow();
        ShellWorld::tapCentre(object);
    }
    std::size_t count(const std::string& type) const
    {
        std::size_t n = 0;
        for (const auto& entry : bus) {
            n += entry == type ? 1 : 0;
        }
        return n;
    }

    std::vector<std::string> bus;
    std::vector<std::shared_ptr<ScreenVO>> screens;

private:
    std::shared_ptr<RewardWebService> _web;
    std::shared_ptr<RewardModel> _rewards;
};

} // namespace kwibo::testing
