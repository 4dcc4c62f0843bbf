/*
 * Keeps a display object's geometry, alpha and flags and turns them into matrices, bounds and hit
 * tests. A setter that changes the transform marks the cached matrix dirty, then goes up the
 * parent chain to invalidate filters there and asks the stage for a redraw. The matrix is rebuilt
 * when it is next read, and conversions between spaces chain these matrices from object to
 * ancestor. Containers write the parent pointer and call setStage(), which also keeps the stage's
 * count of possible frame listeners in step.
 */
#include "platform/display/DisplayObject.h"

#include "platform/debug/DebugConsole.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/EventType.h"
#include "platform/display/FragmentFilter.h"
#include "platform/display/RenderSupport.h"
#include "platform/display/Stage.h"
#include "platform/time/DeferredDestruction.h"

#include <algorithm>
#include <cmath>

namespace kwibo::platform {

namespace {

// Returns true when the caller must drop the value. NaN equals nothing, not even itself, so it
// gets past the setters' "unchanged" test and is stopped here, before it can spread through matrix
// products into the bounds of descendants.
bool refuseNonFinite(float v, const char* what)
{
    if (std::isfinite(v)) {
        return false;
    }
    DebugConsole::line(std::string("DisplayObject: refused non-finite ") + what);
    return true;
}

} // namespace

DisplayObject::DisplayObject() = default;

DisplayObject::~DisplayObject()
{
    // A stage is its own stage_ and is already gone at this point.
    if (stage_ != this) {
        // An object destroyed while still on a stage must leave that stage's frame listener count.
        setStage(nullptr);
    }
}

void DisplayObject::setStage(Stage* stage)
{
    if (stage == stage_) {
        return;
    }
    // Only flagged objects are counted, so the count moves with them: a flagged object going from
    // one stage to another takes one off the first and adds one to the second.
    if (mayListenForFrames_) {
        if (stage_ != nullptr) {
            --stage_->frameListenerCandidates_;
        }
        if (stage != nullptr) {
            ++stage->frameListenerCandidates_;
        }
    }
    stage_ = stage;
}

void DisplayObject::listenerAdded(const std::string& type)
{
    // The flag lets an object count once however many "enterFrame" listeners it gets. It is set
    // off stage too, and setStage() then does the counting on arrival.
    if (mayListenForFrames_ || type != EventType::EnterFrame) {
        return;
    }
    mayListenForFrames_ = true;
    if (stage_ != nullptr) {
        ++stage_->frameListenerCandidates_;
    }
}

void DisplayObject::setX(float v)
{
    if (v == x_ || refuseNonFinite(v, "x")) {
        return;
    }
    x_ = v;
    transformChanged();
}

void DisplayObject::setY(float v)
{
    if (v == y_ || refuseNonFinite(v, "y")) {
        return;
    }
    y_ = v;
    transformChanged();
}

void DisplayObject::setPosition(float x, float y)
{
    // Each coordinate is checked on its own: a NaN x with a y of 5 keeps the old x and still moves
    // y to 5.
    setX(x);
    setY(y);
}

void DisplayObject::setScaleX(float v)
{
    if (v == scaleX_ || refuseNonFinite(v, "scaleX")) {
        return;
    }
    scaleX_ = v;
    transformChanged();
}

void DisplayObject::setScaleY(float v)
{
    if (v == scaleY_ || refuseNonFinite(v, "scaleY")) {
        return;
    }
    scaleY_ = v;
    transformChanged();
}

void DisplayObject::setScale(float v)
{
    setScaleX(v);
    setScaleY(v);
}

void DisplayObject::setRotation(float degrees)
{
    if (degrees == rotation_ || refuseNonFinite(degrees, "rotation")) {
        return;
    }
    rotation_ = degrees;
    transformChanged();
}

void DisplayObject::setPivotX(float v)
{
    if (v == pivotX_ || refuseNonFinite(v, "pivotX")) {
        return;
    }
    pivotX_ = v;
    transformChanged();
}

void DisplayObject::setPivotY(float v)
{
    if (v == pivotY_ || refuseNonFinite(v, "pivotY")) {
        return;
    }
    pivotY_ = v;
    transformChanged();
}

void DisplayObject::setAlpha(float v)
{
    // Clamping cannot bring NaN into range, so it is refused. Infinity needs no refusal, since it
    // clamps to 1.
    if (std::isnan(v)) {
        DebugConsole::line("DisplayObject: refused NaN alpha");
        return;
    }
    v = std::clamp(v, 0.0f, 1.0f);
    // Compared after clamping, so setting 3 on an object already at 1 causes no redraw.
    if (v == alpha_) {
        return;
    }
    alpha_ = v;
    notifyAncestors();
}

void DisplayObject::setVisible(bool v)
{
    if (v == visible_) {
        return;
    }
    visible_ = v;
    notifyAncestors();
}

void DisplayObject::setTouchable(bool v)
{
    // Touchability affects hit tests and not drawing, so no redraw is requested.
    touchable_ = v;
}

float DisplayObject::width() const
{
    return bounds().width;
}

float DisplayObject::height() const
{
    return bounds().height;
}

void DisplayObject::setWidth(float value)
{
    if (refuseNonFinite(value, "width")) {
        return;
    }
    // Measured unscaled, so that a width of 0 can be undone later.
    const float previous = scaleX_;
    // Written directly instead of through setScaleX(), so that this trial scale reaches neither
    // filters nor the stage.
    scaleX_ = 1.0f;
    matrixDirty_ = true;
    const float natural = width();
    scaleX_ = previous;
    // The measurement cached a matrix at scale 1. setScaleX() returns early when the scale comes
    // out as before, and would then leave that matrix in use.
    matrixDirty_ = true;
    // Without a natural width no scale can give the wanted one, so the old scale stays. Otherwise
    // an unrotated object 50 wide asked for 100 gets scale 2, whatever its scale was.
    if (natural != 0.0f) {
        setScaleX(value / natural);
    }
}

void DisplayObject::setHeight(float value)
{
    if (refuseNonFinite(value, "height")) {
        return;
    }
    const float previous = scaleY_;
    scaleY_ = 1.0f;
    matrixDirty_ = true;
    const float natural = height();
    scaleY_ = previous;
    matrixDirty_ = true;
    if (natural != 0.0f) {
        setScaleY(value / natural);
    }
}

DisplayObject* DisplayObject::root()
{
    DisplayObject* r = this;
    while (r->parent_ != nullptr) {
        r = r->parent_;
    }
    return r;
}

const Matrix& DisplayObject::transformationMatrix() const
{
    // The flag starts false, so an object whose transform was never changed returns the default
    // matrix. The result refers to the cache and changes with a later rebuild.
    if (matrixDirty_) {
        matrix_ = Matrix::forObject(x_, y_, scaleX_, scaleY_, rotation_, pivotX_, pivotY_);
        matrixDirty_ = false;
    }
    return matrix_;
}

Matrix DisplayObject::transformationMatrixTo(const DisplayObject* targetSpace) const
{
    if (targetSpace == this) {
        return {};
    }
    Matrix m;
    for (const DisplayObject* p = this; p != nullptr; p = p->parent_) {
        // Tested before multiplying, so the target's own transform stays out. For null the loop
        // runs past the root and includes the root's transform: a child at x 10 in a root at x 20
        // maps its origin to 30.
        if (p == targetSpace) {
            return m;
        }
        m = m.then(p->transformationMatrix());
    }
    if (targetSpace == nullptr) {
        return m;
    }
    // Not an ancestor: through the common root space.
    if (auto inv = targetSpace->transformationMatrixTo(nullptr).inverse()) {
        return m.then(*inv);
    }
    // A target scaled to 0 has no inverse; the result then stays in the root's parent space.
    return m;
}

Rectangle DisplayObject::getBounds(const DisplayObject* targetSpace) const
{
    return transformationMatrixTo(targetSpace).transform(localBounds());
}

Rectangle DisplayObject::bounds() const
{
    // Without a parent this is the object's own space, so its own scale and rotation do not show
    // in width() and height().
    return getBounds(parent_ != nullptr ? static_cast<const DisplayObject*>(parent_) : this);
}

Point DisplayObject::localToGlobal(Point local) const
{
    return transformationMatrixTo(nullptr).transform(local);
}

Point DisplayObject::globalToLocal(Point global) const
{
    if (auto inv = transformationMatrixTo(nullptr).inverse()) {
        return inv->transform(global);
    }
    return {};
}

DisplayObject* DisplayObject::hitTest(Point local)
{
    if (!visible_ || !touchable_) {
        return nullptr;
    }
    return localBounds().contains(local.x, local.y) ? this : nullptr;
}

void DisplayObject::render(RenderSupport&) {}

void DisplayObject::renderWithFilter(RenderSupport& support)
{
    if (filter_) {
        filter_->renderObject(*this, support);
    } else {
        render(support);
    }
}

void DisplayObject::setFilter(std::unique_ptr<FragmentFilter> filter)
{
    filter_ = std::move(filter);
    notifyAncestors();
}

std::unique_ptr<DisplayObject> DisplayObject::removeFromParent()
{
    if (parent_ == nullptr) {
        return nullptr;
    }
    return parent_->removeChild(this);
}

void DisplayObject::removeFromParentAndDispose()
{
    if (parent_ != nullptr) {
        parent_->disposeChild(this);
    } else {
        // Without a parent the object is only disposed; its memory stays with whoever owns it.
        dispose();
    }
}

void DisplayObject::dispose()
{
    if (disposed_) {
        return;
    }
    // Set before the clean-up, so that a nested call returns at once.
    disposed_ = true;
    removeAllEventListeners();
    filter_.reset();
    notifyAncestors();
}

void DisplayObject::setRequiresRedraw()
{
    // New content makes the object's own filter stale too, which notifyAncestors() leaves alone
    // because it starts at the parent.
    if (filter_) {
        filter_->invalidate();
    }
    notifyAncestors();
}

EventDispatcher* DisplayObject::bubbleParent() const
{
    return parent_;
}

void DisplayObject::transformChanged()
{
    matrixDirty_ = true;
    notifyAncestors();
}

void DisplayObject::notifyAncestors()
{
    for (DisplayObject* p = parent_; p != nullptr; p = p->parent_) {
        if (p->filter_) {
            p->filter_->invalidate();
        }
    }
    if (stage_ != nullptr) {
        stage_->requestRedraw();
    }
}

} // namespace kwibo::platform
