#pragma once

#include "app/view/general/PlaceholderView.h"

namespace kwibo {

// The "ADD_CHILD" screen: one fixed button labelled ADD CHILD. No control of the
// app leads here.
class AddChildView : public PlaceholderView {
public:
    static constexpr const char* LABEL = "ADD CHILD";

    explicit AddChildView(const ViewServices& services) : PlaceholderView(services, LABEL) {}
};

} // namespace kwibo
