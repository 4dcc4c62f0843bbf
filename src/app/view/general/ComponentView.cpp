/*
 * Takes an overlay from construction to disposal. The constructor queues the asset folders or,
 * without any, a delayed call; both routes end in build(), which runs the subclass's hook through
 * the virtual call. The waits run on the shared frame clock, and dispose() gives up the assets
 * before the container goes.
 */
#include "app/view/general/ComponentView.h"

#include "app/model/constants/Constants.h"
#include "app/view/utils/SolidColorImage.h"
#include "platform/assets/AssetManager.h"
#include "platform/debug/DebugConsole.h"
#include "platform/framework/TypeName.h"
#include "platform/time/FrameClock.h"

namespace kwibo {

ComponentView::ComponentView(const ViewServices& services, std::vector<std::string> assets)
    : _assetManager(std::make_unique<platform::AssetManager>(static_cast<float>(Constants::contentScaleFactor()),
                                                             services.frameClock, &services.sounds)),
      _services(services)
{
    if (assets.empty()) {
        _services.frameClock.delayCall(*this, 0.0, [this] { build(); });
        return;
    }
    for (const auto& folder : assets) {
        _assetManager->enqueueFolder(folder);
    }
    _assetManager->loadQueue([this](double ratio) {
        // The loader reports progress as a ratio, so 0.5 is ignored and 1.0 starts the delay
        // before the build.
        if (ratio >= 1.0) {
            _services.frameClock.delayCall(*this, kBuildDelay, [this] { build(); });
        }
    });
}

ComponentView::~ComponentView() = default;

void ComponentView::build()
{
    // The delayed call may find the component already disposed; building then would add children
    // to a dead container.
    if (isDisposed() || _built) {
        return;
    }
    _built = true;
    onInitCompleteHook();
}

void ComponentView::onInitCompleteHook()
{
    platform::DebugConsole::line(platform::typeName(typeid(*this)) + ": built");
    signalInitComplete.dispatch();
}

void ComponentView::addTouchBlocker(std::uint32_t argb)
{
    // Index 0 puts the blocker beneath the children already there, so they still get their touches
    // first.
    addChildAt(std::make_unique<SolidColorImage>(argb, Constants::stageWidth(), Constants::stageHeight(), true), 0);
}

void ComponentView::dispose()
{
    if (isDisposed()) {
        return;
    }
    if (_assetManager) {
        // Abandons a load still under way: nothing that arrives later stays.
        _assetManager->dispose();
        _assetManager.reset();
    }
    platform::DebugConsole::line(platform::typeName(typeid(*this)) + ": disposed");
    platform::DisplayObjectContainer::dispose();
}

} // namespace kwibo
