#pragma once

#include "app/view/general/ScreenView.h"
#include "platform/assets/AssetManager.h"
#include "platform/framework/MediatorFor.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace kwibo::testing {

// What every test screen writes down, in order: "A init", "A build",
// "A start" (its mediator's work), "A show+" / "A show-" (forward / back),
// "A shown", "A hide+" / "A hide-", "A hidden", "A dispose".
using ScreenLog = std::vector<std::string>;

// A screen whose folders, hooks and build a test chooses.
class TestScreen : public ScreenView {
public:
    enum class Hooks { Slide, Instant, Manual, Invalid };

    struct Setup {
        std::string name;
        std::shared_ptr<ScreenLog> log;
        std::vector<std::string> folders;
        Hooks hooks = Hooks::Slide;
        bool buildThrows = false;
    };

    TestScreen(const ViewServices& services, Setup setup) : ScreenView(services), _setup(std::move(setup)) {}

    const Setup& setup() const { return _setup; }
    platform::AssetManager* assets() const { return _assetManager.get(); }
    void note(const std::string& what) { _setup.log->push_back(_setup.name + " " + what); }

    // Hooks::Manual: the signal of the transition under way.
    std::shared_ptr<platform::Signal<>> pending;
    void finishTransition()
    {
        auto signal = std::exchange(pending, nullptr);
        signal->dispatch();
    }

    void dispose() override
    {
        if (!isDisposed()) {
            note("dispose");
        }
        ScreenView::dispose();
    }

protected:
    void onInitCompleteHook() override
    {
        note("build");
        if (_setup.buildThrows) {
            throw std::runtime_error("texture missing");
        }
        ScreenView::onInitCompleteHook();
    }
    HookResult onShowHook(bool reversed) override
    {
        note(reversed ? "show-" : "show+");
        return hook(true, reversed);
    }
    HookResult onHideHook(bool reversed) override
    {
        note(reversed ? "hide-" : "hide+");
        return hook(false, reversed);
    }

private:
    HookResult hook(bool showing, bool reversed)
    {
        switch (_setup.hooks) {
        case Hooks::Slide:
            return showing ? slideIn(reversed) : slideOut(reversed);
        case Hooks::Instant:
            return true;
        case Hooks::Manual:
            pending = std::make_shared<platform::Signal<>>();
            return pending;
        case Hooks::Invalid:
            return false;
        }
        return true;
    }

    Setup _setup;
};

// Calls init with the screen's folders when it registers, as every screen's
// mediator does, and notes when the screen reports itself built.
class TestScreenMediator : public platform::MediatorFor<TestScreen> {
protected:
    void onRegister() override
    {
        view().note("init");
        addViewListener(view().signalInitComplete, this, &TestScreenMediator::handleInitComplete);
        addViewListener(view().signalShowComplete, this, &TestScreenMediator::handleShowComplete);
        addViewListener(view().signalHideComplete, this, &TestScreenMediator::handleHideComplete);
        view().init(view().setup().folders);
    }

private:
    void handleInitComplete() { view().note("start"); }
    void handleShowComplete() { view().note("shown"); }
    void handleHideComplete() { view().note("hidden"); }
};

} // namespace kwibo::testing
