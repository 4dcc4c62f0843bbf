#pragma once

#include "app/view/forgotpassword/ForgotPasswordView.h"
#include "platform/framework/MediatorFor.h"

namespace kwibo {

// Builds its view and then loads the lost-password page; it neither listens
// to nor sends bus events.
class ForgotPasswordMediator : public platform::MediatorFor<ForgotPasswordView> {
protected:
    void onRegister() override;

private:
    void handleInitComplete();
};

} // namespace kwibo
