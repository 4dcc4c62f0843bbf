#pragma once

#include "app/view/sidemenu/SideMenuCell.h"

#include <string>

namespace kwibo {

class KWLabel;

// A section header of the side menu ("My children", "My Kwibo"). It takes
// no touches at all: no highlight, never triggered.
class LabelCell : public SideMenuCell {
public:
    static constexpr int HEIGHT = 23;
    static constexpr int FONT_SIZE = 16;
    static constexpr int LABEL_X = 7;

    LabelCell(const std::string& title, int width);
    ~LabelCell() override;

    void updateLabel(const std::string& text);
    KWLabel* label() const { return _label; }

private:
    KWLabel* _label = nullptr;
};

} // namespace kwibo
