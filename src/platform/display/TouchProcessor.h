#pragma once

#include "platform/display/Point.h"
#include "platform/display/TouchPhase.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace kwibo::platform {

class DisplayObject;
class Stage;

// Turns raw finger input (ids and stage points) into touch events. A touch
// belongs to the object it began on for all its phases, wherever it moves
// or ends; the event bubbles from there. Input that makes no sense (a move
// of an id that is not down, a second begin of one that is) is absorbed:
// a repeated begin first ends the old touch.
class TouchProcessor {
public:
    explicit TouchProcessor(Stage& stage) : stage_(stage) {}
    TouchProcessor(const TouchProcessor&) = delete;
    TouchProcessor& operator=(const TouchProcessor&) = delete;

    void began(int id, Point global);
    void moved(int id, Point global);
    void ended(int id, Point global);
    // Ends every touch where it is (the window lost focus).
    void endAll();

    std::size_t numActive() const { return active_.size(); }
    bool isActive(int id) const;

private:
    struct Active {
        int id;
        Point position;
        Point previous;
        DisplayObject* target;
        std::weak_ptr<void> alive;
    };

    void dispatch(const Active& changed, TouchPhase phase);

    Stage& stage_;
    std::vector<Active> active_;
};

} // namespace kwibo::platform
