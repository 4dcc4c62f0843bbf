#pragma once

#include "platform/signals/Trackable.h"

namespace kwibo::platform {

class NativeDisplayLayer;
class RenderContext;

// Something on the native display layer (the splash), placed in pixels of
// the window. Every numeric property has a getter and a setter, so the
// tween engine can animate it (the object is a Trackable target).
class NativeDisplayObject : public Trackable {
public:
    NativeDisplayObject() = default;
    NativeDisplayObject(const NativeDisplayObject&) = delete;
    NativeDisplayObject& operator=(const NativeDisplayObject&) = delete;
    ~NativeDisplayObject() override = default;

    float x() const { return x_; }
    float y() const { return y_; }
    void setX(float v) { set(x_, v); }
    void setY(float v) { set(y_, v); }
    void setPosition(float x, float y)
    {
        setX(x);
        setY(y);
    }
    float alpha() const { return alpha_; }
    void setAlpha(float v);
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    void setScaleX(float v) { set(scaleX_, v); }
    void setScaleY(float v) { set(scaleY_, v); }
    void setScale(float v)
    {
        setScaleX(v);
        setScaleY(v);
    }
    bool visible() const { return visible_; }
    void setVisible(bool v);

    // Size in pixels, scale included.
    virtual float width() const = 0;
    virtual float height() const = 0;

    // The layer it is on, or null.
    NativeDisplayLayer* layer() const { return layer_; }

    virtual void draw(RenderContext& context) = 0;

protected:
    void changed();

private:
    friend class NativeDisplayLayer;
    void set(float& field, float v);

    float x_ = 0.0f;
    float y_ = 0.0f;
    float alpha_ = 1.0f;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    bool visible_ = true;
    NativeDisplayLayer* layer_ = nullptr;
};

} // namespace kwibo::platform
