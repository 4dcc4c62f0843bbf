#pragma once

#include "platform/signals/Connection.h"
#include "platform/signals/ListenerKey.h"
#include "platform/signals/Trackable.h"

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace kwibo::platform {

// Typed synchronous callbacks.
//
// - Listeners run in the order they were added.
// - A function or (object, method) pair added twice is registered once; the
//   first registration (and whether it was add or addOnce) stays.
// - During a dispatch, listeners added do not run until the next dispatch;
//   listeners removed and not yet reached do not run. A nested dispatch of
//   the same signal runs the listeners present at its own start.
// - Member-function listeners need a Trackable object and lambdas may name a
//   Trackable owner: a listener whose owner is gone is dropped, never called.
// - A listener may destroy the signal itself; the dispatch then stops.
template <typename... Args> class Signal : public Trackable {
public:
    using Handler = std::function<void(Args...)>;

    Signal() = default;
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;
    ~Signal() override
    {
        for (auto& slot : slots_) {
            slot->state->active = false;
        }
    }

    Connection add(Handler handler) { return insert(std::move(handler), {}, nullptr, false); }
    Connection addOnce(Handler handler) { return insert(std::move(handler), {}, nullptr, true); }

    // A lambda that lives as long as its owner.
    Connection add(const Trackable& owner, Handler handler) { return insert(std::move(handler), {}, &owner, false); }
    Connection addOnce(const Trackable& owner, Handler handler) { return insert(std::move(handler), {}, &owner, true); }

    template <typename T, typename Method>
    requires std::derived_from<T, Trackable> && std::is_member_function_pointer_v<Method> Connection add(T* object,
                                                                                                         Method method)
    {
        return insertMember(object, method, false);
    }
    template <typename T, typename Method>
    requires std::derived_from<T, Trackable> && std::is_member_function_pointer_v<Method>
        Connection addOnce(T* object, Method method)
    {
        return insertMember(object, method, true);
    }

    // Plain functions have an identity; the exact-type constraint keeps
    // captureless lambdas on the Handler overloads above.
    template <typename Fn>
    requires std::is_same_v<Fn, void (*)(Args...)> Connection add(Fn fn)
    {
        return insert(fn, ListenerKey::of(nullptr, fn), nullptr, false);
    }
    template <typename Fn>
    requires std::is_same_v<Fn, void (*)(Args...)> Connection addOnce(Fn fn)
    {
        return insert(fn, ListenerKey::of(nullptr, fn), nullptr, true);
    }

    template <typename T, typename Method>
    requires std::is_member_function_pointer_v<Method>
    bool remove(T* object, Method method)
    {
        return removeKey(ListenerKey::of(static_cast<const void*>(object), method));
    }
    template <typename Fn>
    requires std::is_same_v<Fn, void (*)(Args...)>
    bool remove(Fn fn) { return removeKey(ListenerKey::of(nullptr, fn)); }

    void removeAll()
    {
        for (auto& slot : slots_) {
            slot->state->active = false;
        }
        prune();
    }

    void dispatch(Args... args)
    {
        // Work on a snapshot: listeners may add, remove or destroy us.
        const auto alive = lifetimeToken();
        auto snapshot = slots_;
        DepthGuard guard{this, alive};
        for (auto& slot : snapshot) {
            if (!slot->state->active) {
                continue;
            }
            if (slot->tracked && slot->owner.expired()) {
                slot->state->active = false;
                continue;
            }
            if (slot->once) {
                slot->state->active = false;
            }
            slot->handler(args...);
            if (alive.expired()) {
                return;
            }
        }
    }

    std::size_t numListeners() const
    {
        return static_cast<std::size_t>(std::count_if(slots_.begin(), slots_.end(), [](const auto& s) {
            return s->state->active && !(s->tracked && s->owner.expired());
        }));
    }

    // Low level: a listener with an identity of the caller's making (used by
    // typed adapters such as the event dispatcher).
    Connection addKeyed(const ListenerKey& key, const Trackable* owner, Handler handler, bool once = false)
    {
        return insert(std::move(handler), key, owner, once);
    }

    bool removeKeyed(const ListenerKey& key) { return removeKey(key); }

private:
    struct DepthGuard {
        Signal* self;
        std::weak_ptr<void> alive;
        DepthGuard(Signal* s, std::weak_ptr<void> a) : self(s), alive(std::move(a)) { ++self->depth_; }
        DepthGuard(const DepthGuard&) = delete;
        DepthGuard& operator=(const DepthGuard&) = delete;
        ~DepthGuard()
        {
            if (!alive.expired()) {
                --self->depth_;
                self->prune();
            }
        }
    };

    struct Slot {
        Handler handler;
        ListenerKey key;
        std::weak_ptr<void> owner;
        bool tracked = false;
        bool once = false;
        std::shared_ptr<ConnectionState> state = std::make_shared<ConnectionState>();
    };

    template <typename T, typename Method> Connection insertMember(T* object, Method method, bool once)
    {
        return insert([object, method](Args... args) { std::invoke(method, object, args...); },
                      ListenerKey::of(static_cast<const void*>(object), method), object, once);
    }

    Connection insert(Handler handler, ListenerKey key, const Trackable* owner, bool once)
    {
        if (key.valid()) {
            for (auto& slot : slots_) {
                if (slot->state->active && slot->key == key && !(slot->tracked && slot->owner.expired())) {
                    return Connection(slot->state);
                }
            }
        }
        auto slot = std::make_shared<Slot>();
        slot->handler = std::move(handler);
        slot->key = key;
        slot->once = once;
        if (owner != nullptr) {
            slot->owner = owner->lifetimeToken();
            slot->tracked = true;
        }
        prune();
        slots_.push_back(slot);
        return Connection(slot->state);
    }

    bool removeKey(const ListenerKey& key)
    {
        bool found = false;
        for (auto& slot : slots_) {
            if (slot->state->active && slot->key == key) {
                slot->state->active = false;
                found = true;
            }
        }
        prune();
        return found;
    }

    void prune()
    {
        if (depth_ > 0) {
            return;
        }
        std::erase_if(slots_, [](const auto& s) { return !s->state->active || (s->tracked && s->owner.expired()); });
    }

    std::vector<std::shared_ptr<Slot>> slots_;
    int depth_ = 0;
};

} // namespace kwibo::platform
