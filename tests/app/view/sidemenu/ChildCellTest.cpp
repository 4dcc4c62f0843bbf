/*
 * Checks how a child's row in the side menu gets its avatar, where it places it and what remains
 * in the cache when the row goes away early. A test first queues a picture on the loopback server
 * or in the file cache, then adds the row, because the load starts with the row. It then runs
 * frames until the loader has nothing pending and reads the row's children, the server's request
 * count and the cache. The rows share the fixture's one loader and one themed screen.
 */
#include "app/view/sidemenu/ChildCell.h"

#include "app/model/constants/Constants.h"
#include "app/model/constants/LayoutConstants.h"
#include "app/theme/KWLabel.h"
#include "app/theme/ThemedScreen.h"
#include "app/view/sidemenu/AvatarImage.h"
#include "app/view/sidemenu/AvatarTestSupport.h"
#include "app/view/utils/Utils.h"
#include "platform/display/TextureSource.h"

#include <gtest/gtest.h>

#include <memory>

namespace kwibo {
namespace {

testing::ThemedScreen::Options screenOptions()
{
    testing::ThemedScreen::Options options;
    // Content scale 1.5: the row asks for 75 pixels and shows 50 points.
    options.width = 480;
    options.height = 800;
    return options;
}

class ChildCellTest : public testing::AvatarLoaderFixture {
protected:
    int width() const { return Constants::stageWidth() - LayoutConstants::navBarSize(); }

    // The stage owns the row, so the reference holds only until the row is removed and disposed.
    ChildCell& addRow(int childID, const char* name, bool selected = false)
    {
        return *_screen.stage().emplaceChild<ChildCell>(childID, name, width(), selected, &loader_);
    }

    // As a member of the derived class the screen is destroyed before the base fixture's loader,
    // so rows still on the stage never outlive the loader they point to.
    testing::ThemedScreen _screen{screenOptions()};
};

TEST_F(ChildCellTest, AvatarArrivesAboveTheRowCentredAtItsPlace)
{
    ASSERT_DOUBLE_EQ(Constants::contentScaleFactor(), 1.5);
    serveAvatar(7, 75, 0x3366CC);
    auto& row = addRow(7, "Sam");
    EXPECT_EQ(row.avatar(), nullptr);
    ASSERT_TRUE(settle());
    EXPECT_EQ(requestsFor("/avatar/7/75"), 1u) << "the load starts with the row";

    AvatarImage* avatar = row.avatar();
    ASSERT_NE(avatar, nullptr);
    EXPECT_EQ(row.childAt(row.numChildren() - 1), avatar) << "added above background, label and divider";
    EXPECT_EQ(row.numChildren(), 4);
    EXPECT_FLOAT_EQ(avatar->width(), 50.0f);
    EXPECT_EQ(avatar->texture()->nativeWidth(), 75);
    EXPECT_FLOAT_EQ(avatar->x(), static_cast<float>(Utils::scaleWidth(10)));
    // The halving is an integer shift, so an odd height rounds down: a scaled height of 67 would
    // give 33 - 25 = 8.
    EXPECT_FLOAT_EQ(avatar->y(), static_cast<float>((Utils::scaleHeight(66) >> 1) - 25));
    EXPECT_TRUE(cached(7, 50).has_value());

    // The texture was the picture's alone: it goes with the row.
    platform::TexturePtr texture = avatar->texture();
    // The local pointer keeps the texture object alive, so it can still be asked whether it was
    // disposed after the row has gone.
    row.removeFromParentAndDispose();
    EXPECT_TRUE(texture->disposed());
}

TEST_F(ChildCellTest, RowRemovedBeforeItsAvatarArrivedBuildsNothingButCachesIt)
{
    serveAvatar(7, 75, 0x3366CC);
    auto* row = &addRow(7, "Sam");
    std::weak_ptr<void> rowAlive = row->lifetimeToken();
    // The side menu rebuilds its child rows: the old row goes at once.
    row->removeFromParentAndDispose();
    // The token was taken while the row lived; if it had not expired here, the rest would not test
    // a load that outlives its row.
    ASSERT_TRUE(rowAlive.expired());
    ASSERT_TRUE(settle());
    EXPECT_EQ(requestsFor("/avatar/7/75"), 1u);
    EXPECT_TRUE(cached(7, 50).has_value()) << "written under the child the load was for";
    EXPECT_TRUE(_screen.harness().findAll<AvatarImage>().empty());

    // The next rebuild reads the picture from the cache.
    auto& again = addRow(7, "Sam");
    // The server has already answered once, so a count that stays at 1 shows that this picture
    // came from the cache.
    ASSERT_TRUE(pumpUntil([&] { return again.avatar() != nullptr; }));
    EXPECT_EQ(requestsFor("/avatar/7/75"), 1u);
}

TEST_F(ChildCellTest, ChildrenOfTheSameNameKeepTheirOwnPictures)
{
    serveAvatar(7, 75, 0x3366CC);
    serveAvatar(8, 75, 0xCC3366);
    auto& first = addRow(7, "Sam");
    auto& second = addRow(8, "Sam", true);
    ASSERT_TRUE(settle());
    ASSERT_NE(first.avatar(), nullptr);
    ASSERT_NE(second.avatar(), nullptr);
    // PNG keeps colours exactly, so the served 0x3366CC must come back as 0xFF3366CC with full
    // alpha.
    EXPECT_EQ(first.avatar()->texture()->source()->pixels().front(), 0xFF3366CCu);
    EXPECT_EQ(second.avatar()->texture()->source()->pixels().front(), 0xFFCC3366u);
    // Two missing entries compare equal, so this also fails when neither picture was cached.
    EXPECT_NE(cached(7, 50), cached(8, 50));
}

// The same install run at another size: the entry written at content scale
// 2 holds 100 pixels, and at 1.5 the row still shows 50 points, inside its
// place, clear of the name.
TEST_F(ChildCellTest, AvatarCachedAtAnotherScaleKeepsItsPlace)
{
    // No reply is queued on the server here, so the avatar can come only from this entry.
    ASSERT_TRUE(
        cache_.writeBytesToCache("7-50", 3600, testing::imageFile(100, 100, 0x3366CC), FileCache::JPEG_EXTENSION));
    auto& row = addRow(7, "Sam");
    ASSERT_TRUE(settle());
    AvatarImage* avatar = row.avatar();
    ASSERT_NE(avatar, nullptr);
    const auto bounds = avatar->getBounds(&row);
    EXPECT_FLOAT_EQ(bounds.width, 50.0f);
    EXPECT_FLOAT_EQ(bounds.height, 50.0f);
    EXPECT_GE(bounds.y, 0.0f);
    EXPECT_LE(bounds.y + bounds.height, static_cast<float>(Utils::scaleHeight(66)));
    EXPECT_LE(bounds.x + bounds.width, row.label()->x()) << "the name stays in sight";
    // The 100 pixel picture ends up as a texture of 50 x 1.5 = 75 pixels.
    EXPECT_EQ(avatar->texture()->nativeWidth(), 75);
}

} // namespace
} // namespace kwibo
