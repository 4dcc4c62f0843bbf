/*
 * Starts the view's init as soon as the mediator is registered.
 */
#include "app/view/addchild/AddChildMediator.h"

namespace kwibo {

void AddChildMediator::onRegister()
{
    view().init();
}

} // namespace kwibo
