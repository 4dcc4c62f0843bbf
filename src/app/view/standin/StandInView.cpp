#include "app/view/standin/StandInView.h"

#include "app/model/constants/ColorConstants.h"
#include "app/model/constants/Constants.h"
#include "app/view/utils/Utils.h"
#include "platform/display/FontRegistry.h"
#include "platform/display/TextField.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace kwibo {

StandInView::StandInView(std::string screenID) : _screenID(std::move(screenID)) {}

StandInView::~StandInView() = default;

ScreenPresenter::ScreenFactory StandInView::factoryFor(const std::string& screenID)
{
    return [screenID] { return std::make_unique<StandInView>(screenID); };
}

void StandInView::onInitCompleteHook()
{
    // The presenter has placed the screen (below the bar or not) before its
    // mediator starts the build: the id sits in the middle of what shows.
    const float width = static_cast<float>(Constants::stageWidth());
    const float height = std::max(0.0f, static_cast<float>(Constants::stageHeight()) - y());
    _caption = emplaceChild<platform::TextField>(width, height, _screenID, platform::FontRegistry::kAppFamily,
                                                 static_cast<float>(Utils::scaleHeight(24)),
                                                 ColorConstants::COLOR_DARK_BLUE, true);
    _caption->setTouchable(false);
    ScreenView::onInitCompleteHook();
}

} // namespace kwibo
