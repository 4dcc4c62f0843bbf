#pragma once

#include "app/Loc.h"
#include "app/events/VanillaEvent.h"
#include "app/model/children/ChildrenModel.h"
#include "app/model/constants/EventConstants.h"
#include "app/model/constants/ScreenConstants.h"
#include "app/model/general/ScreenVO.h"
#include "app/model/service/WebServiceResultVO.h"
#include "app/view/general/ScreenView.h"
#include "app/view/locale/LocaleKeyConstants.h"
#include "platform/debug/DebugConsole.h"
#include "platform/framework/Injector.h"
#include "platform/framework/MediatorFor.h"

#include <concepts>
#include <memory>
#include <string>

namespace kwibo {

// What the mediators of screens that fetch a child's data share: the
// children model, the busy indicator while the request runs, the failure's
// message in an alert, and, after a status 2 (the session has ended), the
// login screen once that alert has closed. An alert that is up already
// keeps its text; the login screen still follows when it closes. Like a
// success, a failure counts only when it is this screen's own (a late
// failure of a request made for another child or category is not), and a
// failure without a text reads as a failed transfer.
template <typename V>
requires std::derived_from<V, ScreenView>
class WebRequestMediator : public platform::MediatorFor<V> {
public:
    // The session-ended status of a failure.
    static constexpr int STATUS_LOGGED_OUT = 2;

    std::shared_ptr<ChildrenModel> childrenModel;

protected:
    void injectDependencies(platform::Injector& injector) override { injector.inject(childrenModel); }

    // Shows the busy indicator, listens for the failure and dispatches the
    // request. Listen for the success first: a cached reply arrives before
    // this returns.
    void startRequest(const char* requestType, const char* failureType)
    {
        this->view().showLoader();
        this->addContextListener(failureType, this, &WebRequestMediator::handleRequestFailed);
        this->dispatch(VanillaEvent(requestType));
    }

    // Whether a failure is the end of this screen's request. A payload
    // that names no request is taken as this screen's.
    virtual bool isOwnFailure(const WebServiceResultVO& result) const = 0;

private:
    void handleRequestFailed(VanillaEvent& event)
    {
        const auto result = event.result();
        if (result && !isOwnFailure(*result)) {
            platform::DebugConsole::line(std::string("WebRequestMediator: ") + event.type() +
                                         " of an earlier request; not this screen's");
            return;
        }
        auto& view = this->view();
        view.hideLoader();
        const bool told = result && result->message && !result->message->empty();
        view.showAlert(told ? *result->message : Loc(LocaleKeyConstants::WEBSERVICE_FAILED));
        if (result && result->status == STATUS_LOGGED_OUT) {
            this->addViewListener(view.signalAlertHideComplete, this, &WebRequestMediator::handleLoggedOutAlertClosed);
        }
    }

    void handleLoggedOutAlertClosed()
    {
        this->removeViewListener(this->view().signalAlertHideComplete, this,
                                 &WebRequestMediator::handleLoggedOutAlertClosed);
        this->dispatch(VanillaEvent(EventConstants::CHANGE_SCREEN, std::make_shared<ScreenVO>(ScreenVO::loginRoot(
                                                                       std::string(ScreenConstants::SCREEN_LOGIN)))));
    }
};

} // namespace kwibo
