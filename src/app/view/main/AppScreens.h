#pragma once

namespace kwibo {

class ScreenPresenter;

// The app's eleven screens by id, in the root view's order of registration.
class AppScreens {
public:
    static void registerAll(ScreenPresenter& presenter);
};

} // namespace kwibo
