#pragma once

#include "platform/display/DisplayObjectContainer.h"
#include "platform/signals/Signal.h"

#include <string>

namespace kwibo::platform {
class Check;
class Event;
} // namespace kwibo::platform

namespace kwibo {

class KWLabel;

// A settings row: a title on the left, a switch on the right, a divider
// along the bottom; 80 design points high over the whole width given.
class ToggleSwitchCell : public platform::DisplayObjectContainer {
public:
    static constexpr int ROW_HEIGHT = 80;

    ToggleSwitchCell(const std::string& title, int containerWidth, int labelYPosition);
    ~ToggleSwitchCell() override;

    // Sets the switch without telling anyone.
    void setChecked(bool selected);
    bool isChecked() const;

    int id() const { return _id; }
    void setId(int id) { _id = id; }

    KWLabel* label() const { return _label; }
    platform::Check* check() const { return _check; }

    // A tap on the switch: the state it took with the tap, and the row's id.
    platform::Signal<bool, int> signalSwitchChanged;

private:
    void handleTriggered(platform::Event& event);

    KWLabel* _label = nullptr;
    platform::Check* _check = nullptr;
    int _id = 0;
};

} // namespace kwibo
