#pragma once

#include "platform/controls/Control.h"
#include "platform/signals/Connection.h"
#include "platform/signals/Trackable.h"

#include <concepts>
#include <functional>
#include <map>
#include <string>
#include <typeindex>
#include <utility>

namespace kwibo::platform {

class Event;

// The kit's theme mechanism: watches a root container and styles each
// control once, when the control, or a container holding it, is first added
// to the display tree under the root (inside that add, before it returns).
//
// Initialisers are registered for an exact class: a control of a subclass
// gets nothing from its base class's initialiser. One may be limited to
// controls carrying a style name; such an initialiser wins over the class's
// plain one, and only one initialiser ever runs for a control. A control
// removed and added again is not styled again, and controls added before
// the watcher existed are left alone.
//
// A theme derives from this and registers its initialisers in its
// constructor. The watcher must outlive neither its root nor be copied; it
// stops watching when destroyed.
class DisplayListWatcher : public Trackable {
public:
    using Initializer = std::function<void(Control&)>;

    explicit DisplayListWatcher(DisplayObjectContainer& root);
    ~DisplayListWatcher() override;
    DisplayListWatcher(const DisplayListWatcher&) = delete;
    DisplayListWatcher& operator=(const DisplayListWatcher&) = delete;

    DisplayObjectContainer& root() const { return root_; }

    // An empty style name means every control of the class. Registering
    // again for the same class and name replaces the initialiser.
    void setInitializerForClass(std::type_index type, Initializer initializer, const std::string& styleName = "");
    template <typename T>
    requires std::derived_from<T, Control>
    void setInitializerForClass(std::function<void(T&)> initializer, const std::string& styleName = "")
    {
        setInitializerForClass(
            std::type_index(typeid(T)), [init = std::move(initializer)](Control& c) { init(static_cast<T&>(c)); },
            styleName);
    }
    void clearInitializerForClass(std::type_index type, const std::string& styleName = "");
    bool hasInitializerForClass(std::type_index type, const std::string& styleName = "") const;

    // Styles `object` and every control below it that is not styled yet
    // (what an add under the root does).
    void styleSubtree(DisplayObject& object);

private:
    void onAdded(Event& event);
    void styleControl(Control& control);

    DisplayObjectContainer& root_;
    // Class, then style name ("" for the class's plain initialiser).
    std::map<std::type_index, std::map<std::string, Initializer>> initializers_;
    ScopedConnection addedConnection_;
};

} // namespace kwibo::platform
