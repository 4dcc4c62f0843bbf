/*
 * Starts the view's build with the slides' folder on registering.
 */
#include "app/view/explanation/ExplanationMediator.h"

namespace kwibo {

void ExplanationMediator::onRegister()
{
    view().init({ExplanationView::WHATIS_FOLDER});
}

} // namespace kwibo
