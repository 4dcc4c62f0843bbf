#pragma once

#include <array>
#include <cstring>
#include <typeinfo>

namespace kwibo::platform {

// Identity of a listener given as a function or an (object, method) pair, so
// that adding the same one twice registers it once and it can be removed by
// naming it again. Lambdas have no such identity: they are removed through
// their Connection.
class ListenerKey {
public:
    ListenerKey() = default;

    template <typename Fn> static ListenerKey of(const void* object, Fn fn)
    {
        static_assert(sizeof(Fn) <= kMaxFnSize, "member pointer too large");
        ListenerKey k;
        k.object_ = object;
        k.type_ = &typeid(Fn);
        std::memcpy(k.fn_.data(), &fn, sizeof(Fn));
        k.valid_ = true;
        return k;
    }

    bool valid() const { return valid_; }
    const void* object() const { return object_; }

    friend bool operator==(const ListenerKey& a, const ListenerKey& b)
    {
        return a.valid_ && b.valid_ && a.object_ == b.object_ && *a.type_ == *b.type_ && a.fn_ == b.fn_;
    }

private:
    static constexpr std::size_t kMaxFnSize = 2 * sizeof(void*);
    const void* object_ = nullptr;
    const std::type_info* type_ = nullptr;
    std::array<unsigned char, kMaxFnSize> fn_{};
    bool valid_ = false;
};

} // namespace kwibo::platform
