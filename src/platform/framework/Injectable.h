#pragma once

#include <memory>

namespace kwibo::platform {

class Event;
class EventDispatcher;
class Injector;

// Base of everything the injector fills: mediators, commands, models and
// services. The injector first hands over the bus, then runs
// injectDependencies, where a class takes what it needs into its named
// fields (injector.inject(accountModel)) or through its setters
// (setParser(injector.getInstance<IWebServiceParser>())).
class Injectable {
public:
    Injectable() = default;
    Injectable(const Injectable&) = default;
    Injectable& operator=(const Injectable&) = default;
    virtual ~Injectable() = default;

protected:
    virtual void injectDependencies(Injector& injector);

    // The bus; null before injection and once the bus is gone.
    EventDispatcher* eventDispatcher() const;
    // Dispatches on the bus; without one it writes a debug line and returns
    // false, as if a listener had prevented the default.
    bool dispatch(Event& event);
    bool dispatch(Event&& event) { return dispatch(event); }

private:
    friend class Injector;
    void attachEventDispatcher(EventDispatcher& eventDispatcher);

    EventDispatcher* eventDispatcher_ = nullptr;
    // The bus's lifetime token: an object that outlives the context must not
    // dispatch into a destroyed bus.
    std::weak_ptr<void> eventDispatcherToken_;
};

} // namespace kwibo::platform
