/*
 * Exercises atlas parsing from a JSON descriptor over a small generated sheet. Named regions come
 * back as sub-textures that share the sheet's source, while rejected input gives a null atlas and
 * a message in the error argument. The sheet's scale turns pixel regions into sizes in points.
 * Reading the image name is a separate static call that needs no texture.
 */
#include "platform/assets/TextureAtlas.h"

#include "platform/display/Bitmap.h"

#include <gtest/gtest.h>

namespace kwibo::platform {
namespace {

TexturePtr sheet(int w, int h, float scale)
{
    Bitmap b(w, h, true, 0xFF000000);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // The low byte holds y and the bits above it x, so pixel (30, 10) is 0xFF001E0A.
            // Values stay distinct while y is below 256.
            b.setPixel32(x, y, 0xFF000000u | static_cast<std::uint32_t>(x << 8 | y));
        }
    }
    return Texture::fromBitmap(b, scale);
}

TEST(TextureAtlasTest, RegionsAreSubTexturesInPoints)
{
    std::string error;
    // At scale 2 the 10 pixel corner measures 5 points and the 20 pixel left region 10, while
    // pixelRegion() stays in pixels.
    auto atlas = TextureAtlas::parse(sheet(40, 20, 2.0f),
                                     R"({"image": "sheet.png", "regions": {
                                          "left": {"x": 0, "y": 0, "w": 20, "h": 20},
                                          "corner": {"x": 30, "y": 10, "w": 10, "h": 10}}})",
                                     error);
    ASSERT_NE(atlas, nullptr) << error;
    EXPECT_EQ(atlas->names(), (std::vector<std::string>{"corner", "left"}));
    auto corner = atlas->region("corner");
    ASSERT_NE(corner, nullptr);
    EXPECT_TRUE(corner->isSubTexture());
    EXPECT_FLOAT_EQ(corner->width(), 5.0f);
    EXPECT_FLOAT_EQ(corner->height(), 5.0f);
    EXPECT_EQ(corner->pixelRegion(), (Rectangle{30, 10, 10, 10}));
    EXPECT_EQ(corner->source(), atlas->texture()->source()) << "shares the atlas's pixels";
    EXPECT_FLOAT_EQ(atlas->region("left")->width(), 10.0f);
    EXPECT_EQ(atlas->region("missing"), nullptr);

    // The corner region is still held here, so this shows disposal of the atlas reaching a texture
    // it already handed out.
    atlas->dispose();
    EXPECT_TRUE(corner->disposed());
}

TEST(TextureAtlasTest, BadDescriptorsAreClearErrors)
{
    struct Case {
        const char* json;
        const char* fragment;
    };
    // The sheet is 40 x 20, so x 38 plus w 4 ends at 42 and falls outside. Fragments are matched
    // as substrings, which leaves the rest of the wording free.
    const Case cases[] = {
        {"not json", "not a JSON object"},
        {"[1, 2]", "not a JSON object"},
        {R"({"image": "a.png"})", "no \"regions\""},
        {R"({"regions": [1]})", "no \"regions\""},
        {R"({"regions": {"a": {"x": 0, "y": 0, "w": 4}}})", "region \"a\" needs"},
        {R"({"regions": {"a": 5}})", "region \"a\" needs"},
        {R"({"regions": {"a": {"x": "0", "y": 0, "w": 4, "h": 4}}})", "region \"a\" needs"},
        {R"({"regions": {"a": {"x": 0.5, "y": 0, "w": 4, "h": 4}}})", "region \"a\" needs"},
        {R"({"regions": {"a": {"x": 38, "y": 0, "w": 4, "h": 4}}})", "outside"},
        {R"({"regions": {"a": {"x": -1, "y": 0, "w": 4, "h": 4}}})", "outside"},
        {R"({"regions": {"a": {"x": 0, "y": 0, "w": 0, "h": 4}}})", "empty"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        std::string error;
        EXPECT_EQ(TextureAtlas::parse(sheet(40, 20, 1.0f), c.json, error), nullptr);
        EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
    }
    std::string error;
    EXPECT_EQ(TextureAtlas::parse(nullptr, R"({"regions": {}})", error), nullptr);
    EXPECT_NE(error.find("no texture"), std::string::npos);
}

TEST(TextureAtlasTest, ImageName)
{
    EXPECT_EQ(TextureAtlas::imageName(R"({"image": "x.png", "regions": {}})"), "x.png");
    EXPECT_EQ(TextureAtlas::imageName(R"({"image": 3})"), "");
    EXPECT_EQ(TextureAtlas::imageName("{"), "");
}

} // namespace
} // namespace kwibo::platform
