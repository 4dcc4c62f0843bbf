/*
 * Starts the view's build as soon as the mediator is registered.
 */
#include "app/view/standin/StandInMediator.h"

namespace kwibo {

void StandInMediator::onRegister()
{
    view().init();
}

} // namespace kwibo
