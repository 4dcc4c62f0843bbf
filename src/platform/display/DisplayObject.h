#pragma once

#include "platform/debug/InstanceCounter.h"
#include "platform/display/Matrix.h"
#include "platform/display/Point.h"
#include "platform/display/Rectangle.h"
#include "platform/events/EventDispatcher.h"

#include <memory>
#include <string>

namespace kwibo::platform {

class DisplayObjectContainer;
class FragmentFilter;
class RenderSupport;
class Stage;

// The base of everything on the display list.
//
// Geometry: x, y, scaleX, scaleY, rotation (degrees, clockwise, about the
// pivot) and pivotX, pivotY make the transform to the parent's space.
// width() and height() are the bounds in the parent's space, children and
// scale included. setWidth/setHeight rescale a plain object (a container);
// kinds with a size of their own (quad, nine-slice, tiled, text field)
// override them to set that size.
//
// Ownership: a container owns its children (std::unique_ptr). An object
// outside any container is owned by whoever made it. Destroying one while a
// dispatch runs is deferred (DeferredDestruction).
//
// Events: every display object is an EventDispatcher; bubbling events go
// up the parent chain.
class DisplayObject : public EventDispatcher {
public:
    DisplayObject();
    ~DisplayObject() override;

    float x() const { return x_; }
    float y() const { return y_; }
    void setX(float v);
    void setY(float v);
    void setPosition(float x, float y);
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    void setScaleX(float v);
    void setScaleY(float v);
    void setScale(float v);
    float rotation() const { return rotation_; }
    // Any finite number of degrees; kept as given.
    void setRotation(float degrees);
    float pivotX() const { return pivotX_; }
    float pivotY() const { return pivotY_; }
    void setPivotX(float v);
    void setPivotY(float v);
    float alpha() const { return alpha_; }
    // Clamped to 0..1. An object at alpha 0 is not drawn but still takes touches.
    void setAlpha(float v);
    bool visible() const { return visible_; }
    void setVisible(bool v);
    bool touchable() const { return touchable_; }
    void setTouchable(bool v);
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    float width() const;
    float height() const;
    virtual void setWidth(float value);
    virtual void setHeight(float value);

    DisplayObjectContainer* parent() const { return parent_; }
    // The stage this object is on, or null.
    Stage* stage() const { return stage_; }
    // The topmost ancestor (this object when it has no parent).
    DisplayObject* root();

    // The transform to the parent's space.
    const Matrix& transformationMatrix() const;
    // The transform from this object's space to `targetSpace`'s; null means
    // the space of the topmost ancestor's parent (the stage for objects on it).
    Matrix transformationMatrixTo(const DisplayObject* targetSpace) const;
    // The bounds in `targetSpace` (see above for null).
    virtual Rectangle getBounds(const DisplayObject* targetSpace) const;
    // The bounds in the parent's space (own space when it has no parent).
    Rectangle bounds() const;
    Point localToGlobal(Point local) const;
    Point globalToLocal(Point global) const;

    // The topmost object under `local` (this object's points) that takes
    // touches, or null. Invisible and non-touchable objects take none.
    virtual DisplayObject* hitTest(Point local);

    // Draws this object's own content in its own space; the support already
    // holds this object's transform and alpha.
    virtual void render(RenderSupport& support);

    // A filter drawn under this object (a glow, a drop shadow); null for none.
    void setFilter(std::unique_ptr<FragmentFilter> filter);
    FragmentFilter* filter() const { return filter_.get(); }

    // Takes this object out of its parent; the caller owns it. Null when it
    // has no parent.
    [[nodiscard]] std::unique_ptr<DisplayObject> removeFromParent();
    // Takes it out of its parent, disposes and destroys it.
    void removeFromParentAndDispose();

    // Frees what the object holds (listeners, filter; containers dispose and
    // drop their children). Safe to call twice; the object stays usable as an
    // empty one until its owner destroys it.
    virtual void dispose();
    bool isDisposed() const { return disposed_; }

    // Tells the stage that this object's content must be drawn again (custom
    // objects call it when what they draw changes).
    void setRequiresRedraw();

protected:
    // The object's own content rectangle in its own space (leaf kinds).
    virtual Rectangle localBounds() const { return {}; }
    EventDispatcher* bubbleParent() const override;
    void listenerAdded(const std::string& type) override;
    // The transform (or visibility, alpha) changed: ancestors' filters and
    // the stage must redraw, this object's own filter cache stays.
    void transformChanged();
    void notifyAncestors();

private:
    friend class DisplayObjectContainer;
    friend class Stage;
    friend class FragmentFilter;

    void renderWithFilter(RenderSupport& support);
    // Moves the object onto `stage` (or off any), keeping the stage's count
    // of objects that may listen for frames.
    void setStage(Stage* stage);

    float x_ = 0.0f;
    float y_ = 0.0f;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    float rotation_ = 0.0f;
    float pivotX_ = 0.0f;
    float pivotY_ = 0.0f;
    float alpha_ = 1.0f;
    bool visible_ = true;
    bool touchable_ = true;
    bool disposed_ = false;
    // Set by the first "enterFrame" listener; cleared by the stage once it
    // finds none left.
    bool mayListenForFrames_ = false;
    mutable bool matrixDirty_ = false;
    mutable Matrix matrix_;
    std::string name_;
    DisplayObjectContainer* parent_ = nullptr;
    Stage* stage_ = nullptr;
    std::unique_ptr<FragmentFilter> filter_;
    [[no_unique_address]] InstanceCounter<DisplayObject> counted_;
};

} // namespace kwibo::platform
