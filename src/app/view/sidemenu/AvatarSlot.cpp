/*
 * Keeps one owner's avatar in step with the child last asked for. show() clears the slot and
 * starts a load, whose callback place() adds the picture to the owner; the owner then holds the
 * picture, and the slot keeps a plain pointer guarded by a lifetime token.
 */
#include "app/view/sidemenu/AvatarSlot.h"

#include "app/view/sidemenu/AvatarImage.h"
#include "app/view/sidemenu/AvatarLoader.h"
#include "app/view/utils/Utils.h"
#include "platform/debug/DebugConsole.h"
#include "platform/display/DisplayObjectContainer.h"

#include <utility>

namespace kwibo {

AvatarSlot::AvatarSlot(platform::DisplayObjectContainer& owner, int size, float x, int bandHeight)
    : _owner(owner), _size(size), _x(x), _bandHeight(bandHeight)
{}

AvatarSlot::~AvatarSlot() = default;

AvatarImage* AvatarSlot::picture() const
{
    return _pictureAlive.expired() ? nullptr : _picture;
}

void AvatarSlot::show(int childID, AvatarLoader* loader)
{
    // After clear() the id is empty, so the same child loads afresh.
    if (_childID == childID && (picture() != nullptr || loading())) {
        return;
    }
    clear();
    _childID = childID;
    if (loader == nullptr) {
        platform::DebugConsole::line("AvatarSlot: no avatar loader; child " + std::to_string(childID) +
                                     " shows no picture");
        return;
    }
    _load = loader->load(childID, _size, [this](std::unique_ptr<AvatarImage> image) { place(std::move(image)); });
}

void AvatarSlot::clear()
{
    _load.disconnect();
    _childID.reset();
    AvatarImage* shown = picture();
    // A picture already taken off its parent is only forgotten here, not disposed.
    if (shown != nullptr && shown->parent() != nullptr) {
        shown->removeFromParentAndDispose();
    }
    _picture = nullptr;
    _pictureAlive.reset();
}

void AvatarSlot::place(std::unique_ptr<AvatarImage> image)
{
    // The load's connection is spent: the slot now shows its picture.
    _load.disconnect();
    image->setX(_x);
    // A 50-point picture in a 66-point band lands at 33 - 25 = 8.
    image->setY(static_cast<float>((_bandHeight >> 1) - (Utils::cutToInt(image->height()) >> 1)));
    // Taken before the move below empties `image`.
    _pictureAlive = image->lifetimeToken();
    _picture = _owner.addChild(std::move(image));
}

} // namespace kwibo
