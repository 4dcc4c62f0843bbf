#pragma once

#include "app/theme/KWButtonDialog.h"
#include "app/theme/KWLabel.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/signals/Signal.h"

#include <memory>
#include <string>

namespace kwibo::platform {
class AssetManager;
} // namespace kwibo::platform

namespace kwibo {

// The pieces both dialogs are made of: the box with its background, the
// dialog buttons and the white message.
class DialogParts {
public:
    static constexpr std::uint32_t OVERLAY_COLOR = 0xAA000000;
    static constexpr std::uint32_t BUTTON_LABEL_COLOR = 0x3C686B;
    static constexpr int BOX_WIDTH = 260;
    static constexpr int BUTTON_HEIGHT = 41;

    // A box holding the nine-slice "dialog_background", `width` x `height`
    // stage points, at (0, 0).
    static std::unique_ptr<platform::DisplayObjectContainer> box(platform::AssetManager& assets, int width, int height);
    // A dialog button of `type` with no colour of its own, sized by the dialog,
    // that dispatches `signal` on every trigger.
    static std::unique_ptr<KWButtonDialog> button(const std::string& type, const std::string& label, int width,
                                                  int height, platform::Signal<>& signal);
    // The centred white message, `width` wide.
    static std::unique_ptr<KWLabel> message(const std::string& text, int width);
};

} // namespace kwibo
