#pragma once

#include "app/view/general/ViewServices.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/signals/Signal.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kwibo::platform {
class AssetManager;
} // namespace kwibo::platform

namespace kwibo {

// The base of the overlays that load their own asset folder and build
// themselves once it is in: the busy indicator, the alert, the dialogs and
// the first-run tip. The folder is freed when the component is disposed; a
// component disposed while it loads abandons the load and never builds.
class ComponentView : public platform::DisplayObjectContainer {
public:
    static constexpr double kBuildDelay = 0.15;

    // Starts loading the folders (paths as AssetManager takes them) at
    // once; the build runs 0.15 s after they have loaded. Without folders it
    // runs on the next frame: a constructor cannot run a subclass's build.
    explicit ComponentView(const ViewServices& services, std::vector<std::string> assets = {});
    ~ComponentView() override;

    void dispose() override;

    bool isBuilt() const { return _built; }

    // Once the component has built itself.
    platform::Signal<> signalInitComplete;

protected:
    // The build: an override builds first, then calls this base.
    virtual void onInitCompleteHook();

    // A rectangle over the whole stage that takes every touch on it, at the
    // bottom of the component; 0 for an invisible one, an ARGB word for a
    // tinted one. Overlays add it in their constructor, so that nothing
    // below can be touched from the moment they are added, not only once
    // their folder has loaded.
    void addTouchBlocker(std::uint32_t argb = 0);

    const ViewServices& services() const { return _services; }

    std::unique_ptr<platform::AssetManager> _assetManager;

private:
    void build();

    ViewServices _services;
    bool _built = false;
};

} // namespace kwibo
