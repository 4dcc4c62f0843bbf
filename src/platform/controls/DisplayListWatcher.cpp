/*
 * Keeps a two-level map from exact class and style name to an initialiser, and applies it as
 * objects enter the tree. An add under the root leads to onAdded(), which passes the added object
 * to styleSubtree(); that walks down, parents before children, and styleControl() picks at most
 * one initialiser for each control. The styled_ mark lives in the control itself, so it holds when
 * the control moves to another parent.
 */
#include "platform/controls/DisplayListWatcher.h"

#include "platform/display/EventType.h"
#include "platform/events/Event.h"

namespace kwibo::platform {

DisplayListWatcher::DisplayListWatcher(DisplayObjectContainer& root) : root_(root)
{
    addedConnection_ = root_.addEventListener(EventType::Added, *this, [this](Event& e) { onAdded(e); });
}

DisplayListWatcher::~DisplayListWatcher() = default;

void DisplayListWatcher::setInitializerForClass(std::type_index type, Initializer initializer,
                                                const std::string& styleName)
{
    if (!initializer) {
        clearInitializerForClass(type, styleName);
        return;
    }
    initializers_[type][styleName] = std::move(initializer);
}

void DisplayListWatcher::clearInitializerForClass(std::type_index type, const std::string& styleName)
{
    auto it = initializers_.find(type);
    if (it == initializers_.end()) {
        return;
    }
    it->second.erase(styleName);
    // The class entry goes with its last initialiser, so the outer map holds no empty inner maps.
    if (it->second.empty()) {
        initializers_.erase(it);
    }
}

bool DisplayListWatcher::hasInitializerForClass(std::type_index type, const std::string& styleName) const
{
    auto it = initializers_.find(type);
    return it != initializers_.end() && it->second.count(styleName) != 0;
}

void DisplayListWatcher::onAdded(Event& event)
{
    auto* object = dynamic_cast<DisplayObject*>(event.target());
    // The root's own entry somewhere else brings nothing new under it.
    if (object == nullptr || object == &root_) {
        return;
    }
    styleSubtree(*object);
}

void DisplayListWatcher::styleSubtree(DisplayObject& object)
{
    if (auto* control = dynamic_cast<Control*>(&object)) {
        styleControl(*control);
    }
    // A control that was already styled is still walked, so unstyled ones below it are reached.
    auto* container = dynamic_cast<DisplayObjectContainer*>(&object);
    if (container == nullptr) {
        return;
    }
    // Initialisers may add children (styled by their own "added"); the count
    // is read again each turn.
    for (int i = 0; i < container->numChildren(); ++i) {
        if (DisplayObject* child = container->childAt(i)) {
            styleSubtree(*child);
        }
    }
}

void DisplayListWatcher::styleControl(Control& control)
{
    if (control.styled_) {
        return;
    }
    // Marked first: an add made by the initialiser must not come back here.
    control.styled_ = true;
    // typeid on a reference gives the object's real class, so a Check is looked up as Check and
    // not as KitButton.
    auto it = initializers_.find(std::type_index(typeid(control)));
    if (it == initializers_.end()) {
        return;
    }
    const auto& byName = it->second;
    // The set runs in sorted order: with initialisers for both "big" and "red", a control carrying
    // both names gets the one for "big".
    for (const auto& name : control.styleNames()) {
        auto named = byName.find(name);
        if (named != byName.end()) {
            // Copied: the initialiser may replace its own registration.
            Initializer init = named->second;
            init(control);
            return;
        }
    }
    auto plain = byName.find(std::string());
    if (plain != byName.end()) {
        Initializer init = plain->second;
        init(control);
    }
}

} // namespace kwibo::platform
