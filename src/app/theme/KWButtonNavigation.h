#pragma once

#include "app/theme/KWButton.h"

#include <string>

namespace kwibo {

// The navigation bar's back and side-menu buttons: a background and an icon
// by type, no label. Any other type gets neither from the theme. The bar
// sizes them.
class KWButtonNavigation : public KWButton {
public:
    static constexpr const char* DIALOG_TYPE_BACK = "back";
    static constexpr const char* DIALOG_TYPE_SIDE_MENU = "side_menu";

    KWButtonNavigation();
    ~KWButtonNavigation() override;

    const std::string& type() const { return _type; }
    void setType(std::string type) { _type = std::move(type); }

private:
    std::string _type = DIALOG_TYPE_BACK;
};

} // namespace kwibo
