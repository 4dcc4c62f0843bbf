#pragma once

#include "platform/signals/Connection.h"

#include <memory>
#include <optional>

namespace kwibo::platform {
class DisplayObjectContainer;
} // namespace kwibo::platform

namespace kwibo {

class AvatarImage;
class AvatarLoader;

// The one place where an owner shows a child's avatar: a side-menu row or
// the navigation bar. It shows only the picture of the child asked for
// last: a load that completes after the slot has moved to another child, or
// after it was cleared, shows nothing here (its cache write still happens).
// Children are told apart by id alone, so two children of the same name
// keep their own pictures.
//
// The picture is added on top of the owner's children at x, vertically
// centred in a band of `bandHeight` points from y 0:
// y = (bandHeight >> 1) - (picture height >> 1).
class AvatarSlot {
public:
    // `owner` must outlive the slot's picture; the owner clears the slot
    // when it is disposed.
    AvatarSlot(platform::DisplayObjectContainer& owner, int size, float x, int bandHeight);
    AvatarSlot(const AvatarSlot&) = delete;
    AvatarSlot& operator=(const AvatarSlot&) = delete;
    // Drops a pending load; leaves the picture to its owner.
    ~AvatarSlot();

    // Shows `childID`'s avatar. The same child, shown or loading: nothing
    // changes. Another child: the picture shown goes (removed and
    // disposed, its texture with it) and the new load starts. With no
    // loader the slot stays empty.
    void show(int childID, AvatarLoader* loader);
    // Removes and disposes the picture and drops the pending load.
    void clear();

    // The child the slot is for, or none.
    std::optional<int> childID() const { return _childID; }
    // The picture shown, or null (loading, failed, or cleared).
    AvatarImage* picture() const;
    // A load for the slot's child is under way (its picture not yet shown).
    bool loading() const { return _load.connected(); }
    int size() const { return _size; }

private:
    void place(std::unique_ptr<AvatarImage> picture);

    platform::DisplayObjectContainer& _owner;
    int _size;
    float _x;
    int _bandHeight;
    std::optional<int> _childID;
    platform::ScopedConnection _load;
    AvatarImage* _picture = nullptr;
    // The picture's lifetime: an owner that disposed it without the slot
    // leaves no dangling pointer here.
    std::weak_ptr<void> _pictureAlive;
};

} // namespace kwibo
