/*
 * Holds the two tables that tie the app together: screen id to view type, and view type to
 * mediator type. The root view runs the first on its navigator before it asks for the login
 * screen, and hands the second to the context as a function pointer. Neither keeps any state, so a
 * new screen with a mediator needs a line in both.
 */
#include "app/view/main/AppScreens.h"

#include "app/model/constants/ScreenConstants.h"
#include "app/view/addchild/AddChildMediator.h"
#include "app/view/addchild/AddChildView.h"
#include "app/view/categories/CategoriesMediator.h"
#include "app/view/categories/CategoriesView.h"
#include "app/view/coupon/CouponCreateMediator.h"
#include "app/view/coupon/CouponCreateView.h"
#include "app/view/explanation/ExplanationMediator.h"
#include "app/view/explanation/ExplanationView.h"
#include "app/view/forgotpassword/ForgotPasswordMediator.h"
#include "app/view/forgotpassword/ForgotPasswordView.h"
#include "app/view/general/ScreenPresenter.h"
#include "app/view/login/LoginMediator.h"
#include "app/view/login/LoginView.h"
#include "app/view/meter/MeterMediator.h"
#include "app/view/meter/MeterView.h"
#include "app/view/mysubscriptions/MySubscriptionsMediator.h"
#include "app/view/mysubscriptions/MySubscriptionsView.h"
#include "app/view/navigator/NavigatorMediator.h"
#include "app/view/resultdetails/ResultDetailsMediator.h"
#include "app/view/resultdetails/ResultDetailsView.h"
#include "app/view/results/ResultsMediator.h"
#include "app/view/results/ResultsView.h"
#include "app/view/settings/SettingsMediator.h"
#include "app/view/settings/SettingsView.h"
#include "app/view/sidemenu/SideMenuMediator.h"
#include "platform/framework/MediatorMap.h"

namespace kwibo {

// Only the type and the id are given here; no view is passed in. The ids are the ones a ScreenVO
// carries in a change-screen request, so this has to run before the first showScreen.
void AppScreens::registerAll(ScreenPresenter& presenter)
{
    presenter.addScreen<LoginView>(ScreenConstants::SCREEN_LOGIN);
    presenter.addScreen<ExplanationView>(ScreenConstants::SCREEN_EXPLANATION);
    presenter.addScreen<MeterView>(ScreenConstants::SCREEN_METER);
    presenter.addScreen<CategoriesView>(ScreenConstants::SCREEN_CATEGORIES);
    presenter.addScreen<ResultsView>(ScreenConstants::SCREEN_RESULTS);
    presenter.addScreen<ResultDetailsView>(ScreenConstants::SCREEN_RESULT_DETAILS);
    presenter.addScreen<AddChildView>(ScreenConstants::SCREEN_ADD_CHILD);
    presenter.addScreen<MySubscriptionsView>(ScreenConstants::SCREEN_MY_SUBSCRIPTIONS);
    presenter.addScreen<SettingsView>(ScreenConstants::SCREEN_SETTINGS);
    presenter.addScreen<ForgotPasswordView>(ScreenConstants::SCREEN_FORGOT_PASSWORD);
    presenter.addScreen<CouponCreateView>(ScreenConstants::SCREEN_COUPON_CREATE);
}

// The context takes this function by address, so it must stay static and keep this signature.
void AppScreens::mapMediators(platform::MediatorMap& mediators)
{
    // The navigator and the side menu are mapped here but have no screen id: the root view creates
    // them itself and keeps them beside the screens. The other eleven pairs cover the same views
    // as registerAll, in a different order.
    mediators.mapView<NavigatorView, NavigatorMediator>();
    mediators.mapView<LoginView, LoginMediator>();
    mediators.mapView<SideMenuView, SideMenuMediator>();
    mediators.mapView<MeterView, MeterMediator>();
    mediators.mapView<CategoriesView, CategoriesMediator>();
    mediators.mapView<ResultsView, ResultsMediator>();
    mediators.mapView<AddChildView, AddChildMediator>();
    mediators.mapView<MySubscriptionsView, MySubscriptionsMediator>();
    mediators.mapView<SettingsView, SettingsMediator>();
    mediators.mapView<CouponCreateView, CouponCreateMediator>();
    mediators.mapView<ExplanationView, ExplanationMediator>();
    mediators.mapView<ForgotPasswordView, ForgotPasswordMediator>();
    mediators.mapView<ResultDetailsView, ResultDetailsMediator>();
}

} // namespace kwibo
