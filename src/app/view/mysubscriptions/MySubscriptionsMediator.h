#pragma once

#include "app/view/mysubscriptions/MySubscriptionsView.h"
#include "platform/framework/MediatorFor.h"

namespace kwibo {

// Builds its view at once; it neither listens to nor sends bus events.
class MySubscriptionsMediator : public platform::MediatorFor<MySubscriptionsView> {
protected:
    void onRegister() override;
};

} // namespace kwibo
