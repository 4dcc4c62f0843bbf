#include "app/view/general/PlaceholderView.h"

#include "app/model/constants/Constants.h"
#include "app/view/utils/Utils.h"
#include "platform/display/Button.h"
#include "platform/display/FontRegistry.h"
#include "platform/display/TextField.h"
#include "platform/display/Texture.h"

#include <utility>

namespace kwibo {

PlaceholderView::PlaceholderView(const ViewServices& services, std::string label)
    : ScreenView(services), _label(std::move(label))
{}

PlaceholderView::~PlaceholderView() = default;

void PlaceholderView::onInitCompleteHook()
{
    // Made at the asset scale so that its edges and label stay sharp.
    auto face = platform::Texture::fromColor(kButtonSize, kButtonSize, kButtonColor, false,
                                             static_cast<float>(Constants::contentScaleFactor()));
    _button = emplaceChild<platform::Button>(std::move(face), _label);
    if (auto* text = _button->label()) {
        text->setFontFamily(platform::FontRegistry::kAppFamily);
        text->setColor(0xFFFFFF);
        text->setBold(true);
        // Small enough that "SUBSCRIPTIONS" keeps to one line; glyph sizes
        // round to whole pixels, so at some stage scales the word is wider
        // than at others and the label steps down until it fits.
        text->setContentScaleFactor(static_cast<float>(Constants::stageScaleFactor()));
        float size = kLabelFontSize;
        text->setFontSize(size);
        while (!text->fits() && size - kLabelFontStep >= kLabelMinFontSize) {
            size -= kLabelFontStep;
            text->setFontSize(size);
        }
    }
    _button->setPosition(0.0f, 0.0f);
    ScreenView::onInitCompleteHook();
}

} // namespace kwibo
