#pragma once

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/TapTracker.h"
#include "platform/display/Texture.h"

#include <memory>
#include <string>

namespace kwibo::platform {

class Event;
class Image;
class TextField;

// A plain button: a texture, an optional label centred on it, and
// "triggered" (bubbling) after a tap: a touch that began on the button and
// ended over it. While a finger is down over it the button looks pressed:
// the down texture when there is one, else its content at 0.9 of its size
// about the centre. It takes touches on its whole texture rectangle, also
// where the texture is transparent. Disabled, it shows at half alpha and
// ignores touches. setWidth/setHeight scale it, like any container.
class Button : public DisplayObjectContainer {
public:
    static constexpr float kScaleWhenDown = 0.9f;
    static constexpr float kDisabledAlpha = 0.5f;

    explicit Button(TexturePtr upState, std::string text = "", TexturePtr downState = nullptr);
    ~Button() override;

    const std::string& text() const;
    void setText(std::string text);
    // The label's text field, for its format (made on first use); null once
    // the button is disposed.
    TextField* label();

    const TexturePtr& upState() const { return upState_; }
    void setUpState(TexturePtr texture);
    const TexturePtr& downState() const { return downState_; }
    void setDownState(TexturePtr texture);

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isDown() const { return down_; }

    DisplayObject* hitTest(Point local) override;
    void dispose() override;

protected:
    Rectangle localBounds() const override;

private:
    void onTouch(Event& event);
    void setDown(bool down);

    TexturePtr upState_;
    TexturePtr downState_;
    DisplayObjectContainer* contents_ = nullptr;
    Image* background_ = nullptr;
    TextField* label_ = nullptr;
    bool enabled_ = true;
    bool down_ = false;
    TapTracker tap_;
};

} // namespace kwibo::platform
