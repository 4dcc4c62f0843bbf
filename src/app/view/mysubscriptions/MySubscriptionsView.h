#pragma once

#include "app/view/general/PlaceholderView.h"

namespace kwibo {

// The "MY_SUBSCRIPTIONS" screen: one fixed button labelled MY SUBSCRIPTIONS. No control of the
// app leads here.
class MySubscriptionsView : public PlaceholderView {
public:
    static constexpr const char* LABEL = "MY SUBSCRIPTIONS";

    explicit MySubscriptionsView(const ViewServices& services) : PlaceholderView(services, LABEL) {}
};

} // namespace kwibo
