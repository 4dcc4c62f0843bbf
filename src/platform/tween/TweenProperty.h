#pragma once

#include <concepts>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>

namespace kwibo::platform {

// One numeric property of a tween's target: a name (tweens of one target
// overwrite each other by name), how to read and write it, and the value to
// tween to (for TweenEngine::from, the value to tween from).
//
// The getter and setter are called only while the tween's target exists;
// they must not reach anything that may die before it.
struct TweenProperty {
    std::string name;
    std::function<double()> get;
    std::function<void(double)> set;
    double value = 0.0;

    // From accessors: TweenProperty::of(sprite, "x", &Sprite::x, &Sprite::setX, 100).
    // Any callables std::invoke accepts (member functions, also of a base).
    template <typename Object, typename Getter, typename Setter>
    requires std::invocable<Getter, const Object&> && std::invocable<Setter, Object&, double>
    static TweenProperty of(Object& object, std::string name, Getter getter, Setter setter, double value)
    {
        return TweenProperty{
            std::move(name),
            [&object, getter] { return static_cast<double>(std::invoke(getter, std::as_const(object))); },
            [&object, setter](double v) { std::invoke(setter, object, v); }, value};
    }

    // From a public data member: TweenProperty::of(point, "x", &Point::x, 3).
    template <typename Object, typename Member>
    requires std::is_member_object_pointer_v<Member> && std::invocable<Member, Object&>
    static TweenProperty of(Object& object, std::string name, Member member, double value)
    {
        using Field = std::remove_cvref_t<std::invoke_result_t<Member, Object&>>;
        return TweenProperty{
            std::move(name), [&object, member] { return static_cast<double>(std::invoke(member, object)); },
            [&object, member](double v) { std::invoke(member, object) = static_cast<Field>(v); }, value};
    }
};

} // namespace kwibo::platform
