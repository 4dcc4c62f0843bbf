#pragma once

#include "app/view/addchild/AddChildView.h"
#include "platform/framework/MediatorFor.h"

namespace kwibo {

// Builds its view at once; it neither listens to nor sends bus events.
class AddChildMediator : public platform::MediatorFor<AddChildView> {
protected:
    void onRegister() override;
};

} // namespace kwibo
