#pragma once

#include "app/view/standin/StandInView.h"
#include "platform/framework/MediatorFor.h"

namespace kwibo {

// Builds its stand-in at once; it has no work of its own.
class StandInMediator : public platform::MediatorFor<StandInView> {
protected:
    void onRegister() override;
};

} // namespace kwibo
