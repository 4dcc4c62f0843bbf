#pragma once

namespace kwibo::platform {

// The event types of the display list.
struct EventType {
    // Bubbling: an object was added to a container / removed from it.
    static constexpr const char* Added = "added";
    static constexpr const char* Removed = "removed";
    // To each object of a subtree entering or leaving the stage.
    static constexpr const char* AddedToStage = "addedToStage";
    static constexpr const char* RemovedFromStage = "removedFromStage";
    // Once per frame to each object on the stage that listens (EnterFrameEvent).
    static constexpr const char* EnterFrame = "enterFrame";
    // Bubbling: TouchEvent.
    static constexpr const char* Touch = "touch";
    // Bubbling from the object under the pointer: WheelEvent.
    static constexpr const char* Wheel = "wheel";
    // On the stage: KeyboardEvent.
    static constexpr const char* KeyDown = "keyDown";
    static constexpr const char* KeyUp = "keyUp";
    // Bubbling, from buttons after a tap.
    static constexpr const char* Triggered = "triggered";
    static constexpr const char* Change = "change";
    static constexpr const char* Scroll = "scroll";
};

} // namespace kwibo::platform
