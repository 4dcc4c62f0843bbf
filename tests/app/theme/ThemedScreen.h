#pragma once

// A headless screen of a given pixel size with the app's metrics, the
// theme's assets loaded at that screen's content scale, a market in the
// store and the theme over the stage: what the root view sets up before it
// adds themed controls. Used by the theme's tests and the screenshot tool;
// when destroyed it puts back the screen metrics, the device, the store and
// the rest of the process-wide state as it found them.

#include "app/AppStateGuard.h"
#include "app/model/constants/Constants.h"
#include "app/model/constants/ScreenMetrics.h"
#include "app/model/constants/StoreKeyConstants.h"
#include "app/theme/KWTheme.h"
#include "app/view/general/ViewServices.h"
#include "app/view/utils/Utils.h"
#include "harness/HarnessOptions.h"
#include "harness/HeadlessHarness.h"
#include "platform/assets/AssetManager.h"
#include "platform/controls/Callout.h"
#include "platform/display/FontRegistry.h"
#include "platform/files/Directories.h"
#include "platform/stageview/StageViewTree.h"
#include "platform/store/EncryptedStore.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace kwibo::testing {

class ThemedScreen {
public:
    struct Options {
        int width = 640;
        int height = 1136;
        std::string market = "us";
        // Folders beside the theme's, e.g. "voucher" for the dotted box.
        std::vector<std::string> extraFolders;
        // Build a KWTheme at once (else call makeTheme()).
        bool theme = true;
        bool scaleToDPI = true;
        // Another application tree to load from (empty: the build's).
        std::string applicationDirectory;
        // The rest of the runtime (HTTP client, web API address).
        platform::RuntimeOptions runtime = {};
    };

    explicit ThemedScreen(Options options) : _options(std::move(options))
    {
        const auto metrics = ScreenMetrics::compute(_options.width, _options.height);
        if (!metrics) {
            throw std::invalid_argument("ThemedScreen: screen size must be positive");
        }
        _metrics = *metrics;
        HarnessOptions h = HarnessOptions::appScreen(_options.width, _options.height);
        h.runtime = _options.runtime;
        h.runtime.applicationDirectory = _options.applicationDirectory;
        _harness = std::make_unique<platform::HeadlessHarness>(h);
        _metrics.apply();
        Utils::saveEncryptedString(_harness->runtime().store(), StoreKeyConstants::COUNTRY, _options.market);
        // The stage in whole points over the full pixel viewport, as start-up sets it.
        _harness->framework().configureStage(
            static_cast<float>(_metrics.stageWidth), static_cast<float>(_metrics.stageHeight),
            {0, 0, static_cast<float>(_options.width), static_cast<float>(_options.height)});

        _assets = std::make_unique<platform::AssetManager>(static_cast<float>(_metrics.contentScaleFactor),
                                                           _harness->frameClock());
        _assets->enqueueFolder(platform::AssetManager::scaledFolder("general/theme"));
        for (const std::string& folder : _options.extraFolders) {
            _assets->enqueueFolder(platform::AssetManager::scaledFolder(folder));
        }
        bool loaded = false;
        _assets->loadQueue([&loaded](double ratio) { loaded = ratio >= 1.0; });
        for (int frame = 0; frame < 600 && !loaded; ++frame) {
            _harness->step();
        }
        if (!loaded) {
            throw std::runtime_error("ThemedScreen: the theme's assets did not load");
        }
        if (_options.theme) {
            makeTheme();
        }
    }

    ~ThemedScreen()
    {
        _theme.reset();
        _harness.reset();
        _assets.reset();
    }

    ThemedScreen(const ThemedScreen&) = delete;
    ThemedScreen& operator=(const ThemedScreen&) = delete;

    // A theme of class T (KWTheme or a test's subclass) over the stage.
    template <typename T = KWTheme> T& makeTheme()
    {
        _theme.reset();
        auto theme = std::make_unique<T>(_harness->stage(), *_assets, _harness->runtime().store(), _options.scaleToDPI);
        T& made = *theme;
        _theme = std::move(theme);
        return made;
    }

    const ScreenMetrics& metrics() const { return _metrics; }
    platform::HeadlessHarness& harness() { return *_harness; }
    platform::Stage& stage() { return _harness->stage(); }
    // The framework's view of the stage, for contexts over this screen.
    platform::StageViewTree& viewTree()
    {
        if (!_viewTree) {
            _viewTree = std::make_unique<platform::StageViewTree>(_harness->stage());
        }
        return *_viewTree;
    }
    platform::AssetManager& assets() { return *_assets; }
    // What views made over this screen reach the runtime through.
    ViewServices services() { return ViewServices::of(_harness->runtime()); }
    KWTheme& theme() { return *_theme; }

private:
    // First: puts the metrics and the device back once the runtime is gone.
    AppStateGuard _appState;
    Options _options;
    ScreenMetrics _metrics;
    std::unique_ptr<platform::HeadlessHarness> _harness;
    std::unique_ptr<platform::StageViewTree> _viewTree;
    std::unique_ptr<platform::AssetManager> _assets;
    std::unique_ptr<KWTheme> _theme;
};

} // namespace kwibo::testing
