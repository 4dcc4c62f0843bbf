/*
 * Starts the build of its view as soon as it is registered.
 */
#include "app/view/mysubscriptions/MySubscriptionsMediator.h"

namespace kwibo {

void MySubscriptionsMediator::onRegister()
{
    view().init();
}

} // namespace kwibo
