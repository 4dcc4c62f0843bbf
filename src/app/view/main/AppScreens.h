#pragma once

namespace kwibo::platform {
class MediatorMap;
} // namespace kwibo::platform

namespace kwibo {

class ScreenPresenter;

// The app's eleven screens by id, in the root view's order of registration,
// and the thirteen views that have a mediator, for the context.
class AppScreens {
public:
    static void registerAll(ScreenPresenter& presenter);
    static void mapMediators(platform::MediatorMap& mediators);
};

} // namespace kwibo
