#pragma once

#include "app/view/explanation/ExplanationView.h"
#include "platform/framework/MediatorFor.h"

namespace kwibo {

// Builds its view with the slides' folder; it neither listens to nor sends
// bus events.
class ExplanationMediator : public platform::MediatorFor<ExplanationView> {
protected:
    void onRegister() override;
};

} // namespace kwibo
