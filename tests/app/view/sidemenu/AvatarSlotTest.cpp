/*
 * Checks a slot that puts at most one avatar into a container and follows one child id at a time.
 * show() starts a load through the loader it is given, the picture enters the bar when frames are
 * pumped, and clear() or another child takes it out and frees its texture. The tests compare the
 * slot's own picture with what the bar really holds, and use the server's request count and the
 * cache entries to see which loads ran.
 */
#include "app/view/sidemenu/AvatarSlot.h"

#include "app/view/sidemenu/AvatarImage.h"
#include "app/view/sidemenu/AvatarLoader.h"
#include "app/view/sidemenu/AvatarTestSupport.h"
#include "platform/debug/DebugCapture.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/TextureSource.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace kwibo {
namespace {

// Serves as both the slot's x and the bar's height, so a 40-point picture belongs at x = 50 and y
// = 25 - 20 = 5.
constexpr int kBar = 50;

// The navigation bar's slot: 40 points, right of the back button, centred
// in the bar's height.
class AvatarSlotTest : public testing::AvatarLoaderFixture {
protected:
    // Counts the images in the bar itself, so a picture left behind would show even though the
    // slot no longer points to it.
    int avatars() const
    {
        int n = 0;
        for (int i = 0; i < _bar.numChildren(); ++i) {
            n += dynamic_cast<AvatarImage*>(_bar.childAt(i)) != nullptr ? 1 : 0;
        }
        return n;
    }
    std::uint32_t shownColor() const { return _slot.picture()->texture()->source()->pixels().front(); }

    // Declared before the slot, which is built on it: members are destroyed in reverse order, so
    // the bar is there for the slot's whole life.
    platform::DisplayObjectContainer _bar;
    AvatarSlot _slot{_bar, AvatarLoader::BAR_AVATAR_SIZE, static_cast<float>(kBar), kBar};
};

TEST_F(AvatarSlotTest, BarMovedToAnotherChildShowsOnlyThatChildsPicture)
{
    serveAvatar(7, 40, 0x0000AA);
    serveAvatar(8, 40, 0x00AA00);
    _slot.show(7, &loader_);
    // No frame runs between the two calls, so 7's load is still under way when the slot turns to
    // 8.
    _slot.show(8, &loader_);
    ASSERT_TRUE(settle());
    ASSERT_NE(_slot.picture(), nullptr);
    EXPECT_EQ(shownColor(), 0xFF00AA00u);
    EXPECT_EQ(avatars(), 1);
    EXPECT_TRUE(cached(7, 40).has_value()) << "the earlier load still writes its own child's entry";
    EXPECT_TRUE(cached(8, 40).has_value());

    // A text title clears the slot while a load runs: nothing comes.
    cache_.removeFromCache("7-40");
    // With its entry removed, 7 has to be downloaded again, so finding the entry at the end proves
    // that the cleared load still wrote it.
    _slot.show(7, &loader_);
    _slot.clear();
    ASSERT_TRUE(settle());
    EXPECT_EQ(_slot.picture(), nullptr);
    EXPECT_EQ(avatars(), 0);
    EXPECT_TRUE(cached(7, 40).has_value());
}

TEST_F(AvatarSlotTest, SameChildKeepsItsPictureAndAnotherChildReplacesAndFreesIt)
{
    serveAvatar(7, 40, 0x0000AA);
    serveAvatar(8, 40, 0x00AA00);
    _slot.show(7, &loader_);
    EXPECT_TRUE(_slot.loading());
    _slot.show(7, &loader_);
    ASSERT_TRUE(settle());
    AvatarImage* first = _slot.picture();
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(_slot.loading());
    EXPECT_FLOAT_EQ(first->x(), static_cast<float>(kBar));
    EXPECT_FLOAT_EQ(first->y(), static_cast<float>((kBar >> 1) - (40 >> 1)));
    EXPECT_EQ(requestsFor("/avatar/7/40"), 1u) << "asking for the child already loading starts nothing";

    _slot.show(7, &loader_);
    EXPECT_EQ(_slot.picture(), first) << "the child shown stays as it is";

    // Another child of the same first name: the id decides.
    platform::TexturePtr firstTexture = first->texture();
    // The old picture goes at once, before 8's has arrived, leaving the slot empty in between. Its
    // texture was fetched beforehand because `first` must not be used after this call.
    _slot.show(8, &loader_);
    EXPECT_EQ(_slot.picture(), nullptr);
    EXPECT_TRUE(firstTexture->disposed()) << "freed with its only image";
    ASSERT_TRUE(settle());
    EXPECT_EQ(shownColor(), 0xFF00AA00u);
    EXPECT_EQ(_slot.childID(), 8);
    EXPECT_EQ(avatars(), 1);

    platform::TexturePtr secondTexture = _slot.picture()->texture();
    _slot.clear();
    EXPECT_TRUE(secondTexture->disposed());
    EXPECT_EQ(_slot.childID(), std::nullopt);
}

TEST_F(AvatarSlotTest, WithoutLoaderTheSlotStaysEmpty)
{
    platform::DebugCapture debug;
    _slot.show(7, nullptr);
    EXPECT_FALSE(_slot.loading());
    EXPECT_EQ(_slot.picture(), nullptr);
    EXPECT_TRUE(debug.contains("no avatar loader"));

    serveAvatar(7, 40, 0x0000AA);
    // The call without a loader must not leave 7 marked as loading or shown, or this one would be
    // taken for a repeat and start nothing.
    _slot.show(7, &loader_);
    ASSERT_TRUE(settle());
    EXPECT_NE(_slot.picture(), nullptr) << "a loader given later serves the same child";
}

} // namespace
} // namespace kwibo
