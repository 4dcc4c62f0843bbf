/*
 * Shows a centred box with an image that turns in steps on the enter-frame event, above a layer
 * that blocks touches. The blocker goes in at construction; the box and image follow in the init
 * hook, which fetches their textures, and dispose ends the frame handling before the base class's
 * own disposal.
 */
#include "app/view/components/Loader.h"

#include "app/model/constants/Constants.h"
#include "app/view/utils/Utils.h"
#include "platform/assets/AssetManager.h"
#include "platform/display/EventType.h"
#include "platform/display/Image.h"
#include "platform/display/NineSliceImage.h"

namespace kwibo {

Loader::Loader(const ViewServices& services) : ComponentView(services, {platform::AssetManager::scaledFolder(FOLDER)})
{
    addTouchBlocker();
}

Loader::~Loader() = default;

void Loader::onInitCompleteHook()
{
    auto* box = emplaceChild<platform::NineSliceImage>(_assetManager->getTexture("loader_background"),
                                                       platform::Rectangle{7, 7, 2, 2});
    box->setSize(static_cast<float>(Utils::scaleWidth(200)), static_cast<float>(Utils::scaleHeight(100)));
    Utils::center(*box);

    _spinner = emplaceChild<platform::Image>(_assetManager->getTexture("loader"));
    // Whole-number halves: a width of 45 gives a pivot of 22, not 22.5.
    _spinner->setPivotX(static_cast<float>(static_cast<int>(_spinner->width()) / 2));
    _spinner->setPivotY(static_cast<float>(static_cast<int>(_spinner->height()) / 2));
    // The blocker spans the stage, so the loader's middle is the stage's.
    _spinner->setPosition(static_cast<float>(Constants::stageWidth() / 2),
                          static_cast<float>(Constants::stageHeight() / 2));

    addEventListener(platform::EventType::EnterFrame, this, &Loader::handleEnterFrame);
    ComponentView::onInitCompleteHook();
}

void Loader::handleEnterFrame(platform::Event&)
{
    // The counter starts at 0, so the first turn comes on the first frame and the next five frames
    // later; the speed follows the frame rate.
    if (_spinner != nullptr && _frameCounter % kFramesPerStep == 0) {
        _spinner->setRotation(_spinner->rotation() + kStepDegrees);
    }
    ++_frameCounter;
}

void Loader::dispose()
{
    removeEventListeners(platform::EventType::EnterFrame);
    _spinner = nullptr;
    ComponentView::dispose();
}

} // namespace kwibo
