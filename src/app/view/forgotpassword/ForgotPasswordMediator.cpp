/*
 * Subscribes to the view's build signal before calling init, which may finish inside the call, and
 * loads the page afterwards.
 */
#include "app/view/forgotpassword/ForgotPasswordMediator.h"

namespace kwibo {

void ForgotPasswordMediator::onRegister()
{
    addViewListener(view().signalInitComplete, this, &ForgotPasswordMediator::handleInitComplete);
    view().init();
}

void ForgotPasswordMediator::handleInitComplete()
{
    removeViewListener(view().signalInitComplete, this, &ForgotPasswordMediator::handleInitComplete);
    view().load();
}

} // namespace kwibo
