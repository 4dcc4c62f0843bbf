#pragma once

#include <functional>
#include <string>
#include <type_traits>
#include <utility>

namespace kwibo::platform {

// One numeric property of a tween's target: its name (the overwrite rule
// matches tweens of one target by it), how to read and write it, and the
// value: the end value of a to-tween, the start value of a from-tween.
struct TweenProperty {
    std::string name;
    std::function<double()> get;
    std::function<void(double)> set;
    double value = 0.0;
};

// A TweenProperty on obj from a getter and a setter, each a member function
// pointer (float (T::*)() const, void (T::*)(float), inherited ones too) or
// anything std::invoke can call with obj (and the value):
//
//   engine.to(image, 0.5, {prop(image, "x", &DisplayObject::x, &DisplayObject::setX, 100)});
//
// obj must be the tween's target or live exactly as long as it: the tween
// calls these only while its target exists.
template <typename Obj, typename Getter, typename Setter>
requires std::is_invocable_v<Getter&, Obj&> && std::is_invocable_v<Setter&, Obj&, double>
TweenProperty prop(Obj& obj, std::string name, Getter getter, Setter setter, double value)
{
    return TweenProperty{
        std::move(name),
        [&obj, getter]() { return static_cast<double>(std::invoke(getter, obj)); },
        [&obj, setter](double v) {
            // The setter's own parameter type decides (float, double, int...).
            std::invoke(setter, obj, v);
        },
        value};
}

// A TweenProperty on a plain data member (double T::*, float T::*...).
template <typename Obj, typename Member, typename Class>
requires std::is_arithmetic_v<Member> && std::is_base_of_v<Class, Obj>
TweenProperty prop(Obj& obj, std::string name, Member Class::*member, double value)
{
    return TweenProperty{
        std::move(name), [&obj, member]() { return static_cast<double>(obj.*member); },
        [&obj, member](double v) { obj.*member = static_cast<Member>(v); }, value};
}

} // namespace kwibo::platform
