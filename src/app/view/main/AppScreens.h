#pragma once

namespace kwibo {

class ScreenPresenter;

// The app's eleven screens by id, in the root view's order of registration.
// A screen that is still to come is registered as a stand-in showing its id;
// each one is replaced here by its real view as it lands.
class AppScreens {
public:
    static void registerAll(ScreenPresenter& presenter);
};

} // namespace kwibo
