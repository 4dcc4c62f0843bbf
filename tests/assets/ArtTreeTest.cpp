// The art in the application tree: every texture and atlas region the app
// looks up, in the folder it loads it from, at 1x, 1.5x and 2x, with the
// sizes its layouts and nine-slice grids need.

#include "PngFile.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;
using kwibo::test::PngSize;
using kwibo::test::readPngSize;

namespace {

const fs::path kAppTree = fs::path(KWIBO_BINARY_DIR) / "app";

// One density of the art. The factor is pixels per point, so dividing a pixel size by it gives
// points, as NineSliceTest does.
struct Scale {
    const char* folder;
    double factor;
};
// The order is a contract: points() and RegionsFitTheirScreens take index 0 as 1x, pixels2x()
// takes index 2 as 2x, and the splash names and collected atlas sizes are matched to it by
// position.
constexpr std::array<Scale, 3> kScales = {{{"1x", 1.0}, {"1.5x", 1.5}, {"2x", 2.0}}};
// These codes are suffixes of file and region names, as in check_off_nl or slide1_nl, so adding
// one here demands new art for that market at all three scales.
const std::array<std::string, 3> kMarkets = {"nl", "us", "pl"};

// The scale is the last folder: "general/logo" at 1.5x gives app/assets/general/logo/1.5x under
// the build directory.
fs::path scaleFolder(const std::string& folder, const Scale& scale)
{
    return kAppTree / "assets" / folder / scale.folder;
}

struct Texture {
    std::string folder;
    std::string name;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of Texture. Without it a failing parameter would be printed as raw bytes.
void PrintTo(const Texture& t, std::ostream* os)
{
    *os << t.folder << "/" << t.name;
}

// GoogleTest accepts only letters, digits and underscores in a parameter name, and names must be
// unique within a suite. "general/theme_bar" becomes "general_theme_bar"; two entries that differ
// only in a replaced character would collide.
std::string testName(std::string text)
{
    // The cast matters because std::isalnum is undefined for negative values other than EOF, which
    // a plain char can hold for bytes above 0x7F.
    for (char& c : text)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return text;
}

// Every plain texture the app takes from an asset manager, by folder.
std::vector<Texture> allTextures()
{
    // This list serves two checks: each entry becomes its own TextureTest, and
    // ScaleFoldersHoldTheSameFilesAndNothingUnknown rejects files in these folders that neither it
    // nor allAtlases() names. Art added to the tree therefore needs an entry here or there.
    std::vector<Texture> list;
    auto add = [&](const std::string& folder, std::initializer_list<std::string> names) {
        for (const auto& n : names)
            list.push_back({folder, n});
    };
    add("general/theme",
        {"button_background_dark_blue", "button_background_dark_blue_selected", "button_background_light_blue",
         "button_background_light_blue_selected", "button_dialog_left", "button_dialog_right", "button_dialog_center",
         "button_nav_back_background", "button_nav_side_menu_background", "dropdown_button_background",
         "dropdown_button_background_selected", "text_input_background", "picker_list_background", "button_nav_back",
         "button_nav_side_menu", "picker_list_icon", "indicator_deselected", "indicator_selected"});
    for (const auto& m : kMarkets)
        add("general/theme", {"check_off_" + m, "check_on_" + m});
    add("general/navigation", {"bar"});
    add("general/reward", {"reward_background", "reward"});
    add("general/tip_question", {"tip_question"});
    add("side_menu", {"border_shadow", "icon_settings", "icon_about_kwibo", "icon_logout"});
    add("general/logo", {"logo"});
    add("general/glasses", {"kwibo_glasses"});
    add("general/country", {"selected", "FlagNL", "FlagUS", "FlagPL"});
    add("meter", {"meter", "meter_indicator", "particle_texture", "meter_button"});
    add("voucher", {"voucher_border_top", "voucher_border_bottom", "button_theme_cloud", "button_theme_present",
                    "button_theme_heart", "button_theme_flower", "send_background", "send_button", "dotted_corner",
                    "dotted_line"});
    add("general/loader", {"loader_background", "loader"});
    add("general/dialog", {"dialog_background"});
    add("general/tip", {"tip"});
    return list;
}

// An image with named rectangles inside it. The image is name.png and its descriptor
// name.atlas.json, side by side in each scale folder.
struct Atlas {
    std::string folder;
    std::string name;
    std::vector<std::string> regions;
};

void PrintTo(const Atlas& a, std::ostream* os)
{
    *os << a.folder << "/" << a.name;
}

std::vector<Atlas> allAtlases()
{
    // Theme backgrounds are shared by the markets, while the slides come as one atlas per market
    // with the market code in the region names too: slides_nl holds slide1_nl, slide2_nl and
    // slide3_nl.
    std::vector<Atlas> list = {{"voucher", "theme_backgrounds", {"clouds", "presents", "hearts", "flowers"}}};
    for (const auto& m : kMarkets)
        list.push_back({"whatis", "slides_" + m, {"slide1_" + m, "slide2_" + m, "slide3_" + m}});
    return list;
}

// Folders whose contents the app never draws; they only have to load.
const std::set<std::string> kOpaqueFolders = {"categories/icons", "results/icons"};

std::vector<std::string> allScaledFolders()
{
    // A set, because folders repeat across the lists: general/theme appears once per texture but
    // must be scanned once. The opaque folders are seeded here since no texture or atlas entry
    // mentions them.
    std::set<std::string> folders(kOpaqueFolders);
    for (const auto& t : allTextures())
        folders.insert(t.folder);
    for (const auto& a : allAtlases())
        folders.insert(a.folder);
    return {folders.begin(), folders.end()};
}

// The 1x size is the size in points; the others must be 1.5 and 2 times it
// (1.5x may round by a pixel).
void expectInProportion(const std::array<PngSize, 3>& px, const std::string& what)
{
    // Starts at 1 because the 1x size is the reference the other two are measured against.
    for (std::size_t i = 1; i < kScales.size(); ++i) {
        // A 1x width of 15 wants 22.5 at 1.5x, so 22 and 23 both pass. The same one-pixel
        // tolerance applies at 2x, where 30 is wanted and 29 to 31 pass. Working in double also
        // keeps the subtraction from wrapping when a file is too small.
        const double wantW = px[0].width * kScales[i].factor;
        const double wantH = px[0].height * kScales[i].factor;
        EXPECT_LE(std::abs(px[i].width - wantW), 1.0) << what << " at " << kScales[i].folder;
        EXPECT_LE(std::abs(px[i].height - wantH), 1.0) << what << " at " << kScales[i].folder;
    }
}

// Sizes come back in the order of kScales. One unreadable file empties the whole result, so a
// caller never sees a partly filled array.
std::optional<std::array<PngSize, 3>> texturePixels(const Texture& t)
{
    std::array<PngSize, 3> px{};
    for (std::size_t i = 0; i < kScales.size(); ++i) {
        const auto size = readPngSize(scaleFolder(t.folder, kScales[i]) / (t.name + ".png"));
        if (!size)
            return std::nullopt;
        px[i] = *size;
    }
    return px;
}

// Size in points, from the 1x file.
PngSize points(const std::string& folder, const std::string& name)
{
    const auto size = readPngSize(scaleFolder(folder, kScales[0]) / (name + ".png"));
    // An unreadable file gives a default PngSize here rather than a test failure; TextureTest is
    // where the missing file is reported by name.
    return size.value_or(PngSize{});
}

nlohmann::json readJson(const fs::path& path)
{
    std::ifstream in(path);
    // With exceptions switched off, bad JSON yields a discarded value, and so does a file that
    // could not be opened, as the stream then has nothing to read. Callers detect both with
    // is_object().
    return nlohmann::json::parse(in, nullptr, false);
}

class TextureTest : public ::testing::TestWithParam<Texture> {};

TEST_P(TextureTest, ExistsAtEveryScaleInProportion)
{
    const auto& t = GetParam();
    // Each scale is asserted on its own so the message names the exact file. These asserts also
    // guarantee that the optional dereferenced below holds a value.
    for (const auto& scale : kScales)
        ASSERT_TRUE(readPngSize(scaleFolder(t.folder, scale) / (t.name + ".png")))
            << t.folder << "/" << scale.folder << "/" << t.name << ".png is missing or no PNG";
    const auto px = *texturePixels(t);
    // A zero size has to be ruled out separately: 0 times 1.5 or 2 is still 0, so it would pass
    // the proportion check.
    EXPECT_GT(px[0].width, 0u);
    EXPECT_GT(px[0].height, 0u);
    expectInProportion(px, t.folder + "/" + t.name);
}

INSTANTIATE_TEST_SUITE_P(ArtTree, TextureTest, ::testing::ValuesIn(allTextures()),
                         [](const auto& p) { return testName(p.param.folder + "_" + p.param.name); });

class AtlasTest : public ::testing::TestWithParam<Atlas> {};

// Works through the scales one by one, checking the descriptor against its image and the boxes
// against each other, and gathers box sizes on the way. Proportions can be compared only after the
// loop, once all scales have been read.
TEST_P(AtlasTest, DescriptorNamesEveryRegionInsideItsImage)
{
    const auto& a = GetParam();
    // Lives outside the scale loop so each region collects its sizes in kScales order, 1x first.
    std::map<std::string, std::vector<PngSize>> regionSizes;
    for (const auto& scale : kScales) {
        SCOPED_TRACE(a.folder + "/" + scale.folder + "/" + a.name);
        const fs::path dir = scaleFolder(a.folder, scale);
        const auto image = readPngSize(dir / (a.name + ".png"));
        ASSERT_TRUE(image) << "atlas image missing";
        const auto descriptor = readJson(dir / (a.name + ".atlas.json"));
        // Must come before the value() calls, which throw on JSON that is not an object.
        ASSERT_TRUE(descriptor.is_object()) << "descriptor missing or not JSON";
        EXPECT_EQ(descriptor.value("image", ""), a.name + ".png");
        ASSERT_TRUE(descriptor.contains("regions") && descriptor["regions"].is_object());
        const auto& regions = descriptor["regions"];

        // Signed fields let the -1 default and negative coordinates reach the checks as they are
        // instead of wrapping to large numbers.
        struct Box {
            long x, y, w, h;
        };
        std::vector<Box> boxes;
        for (const auto& name : a.regions) {
            ASSERT_TRUE(regions.contains(name)) << "no region " << name;
            const auto& r = regions[name];
            // The defaults are chosen to fail: a missing x or y becomes -1 and breaks the lower
            // bound, a missing w or h becomes 0 and breaks the size check.
            const Box b{r.value("x", -1L), r.value("y", -1L), r.value("w", 0L), r.value("h", 0L)};
            EXPECT_GE(b.x, 0) << name;
            EXPECT_GE(b.y, 0) << name;
            EXPECT_GT(b.w, 0) << name;
            EXPECT_GT(b.h, 0) << name;
            // The right edge is exclusive: x 100 with w 50 covers columns 100 to 149 and fits an
            // image 150 wide.
            EXPECT_LE(b.x + b.w, static_cast<long>(image->width)) << name << " runs past the image";
            EXPECT_LE(b.y + b.h, static_cast<long>(image->height)) << name << " runs past the image";
            // Pushed in the order of a.regions, with no way to skip one short of leaving the test,
            // so an index into boxes also names the region in the message below.
            boxes.push_back(b);
            regionSizes[name].push_back({static_cast<std::uint32_t>(b.w), static_cast<std::uint32_t>(b.h)});
        }
        // At least one transparent pixel between neighbours, so filtering
        // never bleeds one region into another.
        for (std::size_t i = 0; i < boxes.size(); ++i)
            for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                const auto& p = boxes[i];
                const auto& q = boxes[j];
                // A gap along one axis is enough. A box at x 0 with w 10 covers columns 0 to 9, so
                // its neighbour may start at 11, leaving column 10 free; starting at 10 would fail
                // unless the boxes are apart vertically.
                const bool apart =
                    p.x + p.w + 1 <= q.x || q.x + q.w + 1 <= p.x || p.y + p.h + 1 <= q.y || q.y + q.h + 1 <= p.y;
                EXPECT_TRUE(apart) << a.regions[i] << " and " << a.regions[j] << " touch or overlap";
            }
    }
    // The count check keeps the three indexes below valid; they stand for 1x, 1.5x and 2x.
    for (const auto& [name, sizes] : regionSizes)
        if (sizes.size() == kScales.size())
            expectInProportion({sizes[0], sizes[1], sizes[2]}, a.name + ":" + name);
}

INSTANTIATE_TEST_SUITE_P(ArtTree, AtlasTest, ::testing::ValuesIn(allAtlases()),
                         [](const auto& p) { return testName(p.param.folder + "_" + p.param.name); });

TEST(ArtTree, ScaleFoldersHoldTheSameFilesAndNothingUnknown)
{
    // Entries leave out the scale, as in "general/logo/logo.png", so one entry stands for the file
    // at all three densities.
    std::set<std::string> known;
    for (const auto& t : allTextures())
        known.insert(t.folder + "/" + t.name + ".png");
    for (const auto& a : allAtlases()) {
        known.insert(a.folder + "/" + a.name + ".png");
        known.insert(a.folder + "/" + a.name + ".atlas.json");
    }
    for (const auto& folder : allScaledFolders()) {
        std::vector<std::set<std::string>> files;
        for (const auto& scale : kScales) {
            const fs::path dir = scaleFolder(folder, scale);
            ASSERT_TRUE(fs::is_directory(dir)) << dir;
            // Directory iteration has no defined order; sets make the comparison below independent
            // of it. Iteration does not descend, so a stray subfolder counts as a name too.
            std::set<std::string> names;
            for (const auto& entry : fs::directory_iterator(dir))
                names.insert(entry.path().filename().string());
            files.push_back(names);
        }
        // Three empty folders would equal each other and pass the next two checks, hence this one.
        EXPECT_FALSE(files[0].empty()) << folder << " would load nothing";
        EXPECT_EQ(files[0], files[1]) << folder << ": 1x and 1.5x differ";
        EXPECT_EQ(files[0], files[2]) << folder << ": 1x and 2x differ";
        // Walking the 1x names is enough, since the comparisons above already flag a name that
        // differs at another scale.
        for (const auto& name : files[0]) {
            // No list of names exists for these folders, so each file is held only to being a
            // readable PNG.
            if (kOpaqueFolders.count(folder)) {
                EXPECT_TRUE(readPngSize(scaleFolder(folder, kScales[0]) / name)) << folder << "/" << name;
                continue;
            }
            // NOLINTNEXTLINE(performance-inefficient-string-concatenation): one lookup per file
            EXPECT_TRUE(known.count(folder + "/" + name)) << "unexpected file " << folder << "/" << name;
        }
    }
}

TEST(ArtTree, SplashLogosAreTheLoginLogoByteForByte)
{
    // Listed in kScales order, because the loop pairs them by index.
    const std::array<const char*, 3> splash = {"Logo1x.png", "Logo1_5x.png", "Logo2x.png"};
    for (std::size_t i = 0; i < kScales.size(); ++i) {
        const auto logo = kwibo::test::readBytes(scaleFolder("general/logo", kScales[i]) / "logo.png");
        const auto copy = kwibo::test::readBytes(kAppTree / "data" / "splash" / splash[i]);
        // Two failed reads could compare equal, so the logo must hold bytes before the comparison
        // means anything.
        ASSERT_FALSE(logo.empty()) << kScales[i].folder;
        EXPECT_TRUE(logo == copy) << splash[i] << " is not the " << kScales[i].folder << " login logo";
    }
}

// A nine-slice grid: x and y are the widths of the left and top borders, w and h the size of the
// middle cell. The right and bottom borders are whatever the texture has left over.
struct Grid {
    Texture texture;
    int x, y, w, h;
};

// Grids in points of the texture, as the theme and the components set them.
const std::vector<Grid> kGrids = {
    {{"general/theme", "button_background_dark_blue"}, 7, 7, 2, 2},
    {{"general/theme", "button_background_dark_blue_selected"}, 7, 7, 2, 2},
    {{"general/theme", "button_background_light_blue"}, 7, 7, 2, 2},
    {{"general/theme", "button_background_light_blue_selected"}, 7, 7, 2, 2},
    {{"general/theme", "button_dialog_left"}, 5, 5, 1, 3},
    {{"general/theme", "button_dialog_right"}, 2, 5, 1, 3},
    {{"general/theme", "button_dialog_center"}, 2, 5, 1, 3},
    {{"general/theme", "button_nav_back_background"}, 10, 10, 30, 30},
    {{"general/theme", "button_nav_side_menu_background"}, 10, 10, 30, 30},
    {{"general/theme", "dropdown_button_background"}, 2, 2, 2, 2},
    {{"general/theme", "dropdown_button_background_selected"}, 2, 2, 2, 2},
    {{"general/theme", "text_input_background"}, 6, 6, 2, 2},
    {{"general/theme", "picker_list_background"}, 36, 8, 1, 1},
    {{"general/navigation", "bar"}, 3, 3, 2, 2},
    {{"side_menu", "border_shadow"}, 0, 0, 2, 2},
    {{"general/loader", "loader_background"}, 7, 7, 2, 2},
    {{"general/dialog", "dialog_background"}, 22, 22, 2, 2},
    {{"general/tip", "tip"}, 14, 14, 4, 4},
};

void PrintTo(const Grid& g, std::ostream* os)
{
    *os << g.texture.folder << "/" << g.texture.name << " grid " << g.x << "," << g.y << "," << g.w << "," << g.h;
}

class NineSliceTest : public ::testing::TestWithParam<Grid> {};

TEST_P(NineSliceTest, TextureHoldsItsGridWithABorder)
{
    const auto& g = GetParam();
    for (const auto& scale : kScales) {
        const auto px = readPngSize(scaleFolder(g.texture.folder, scale) / (g.texture.name + ".png"));
        ASSERT_TRUE(px) << scale.folder;
        // The grid is in points at every scale.
        EXPECT_GE(px->width / scale.factor, g.x + g.w + 1) << scale.folder << ": no right border";
        // Rounding matters at 1.5x. The dialog buttons need 5 + 3 + 1 = 9 points of height, which
        // is 13.5 pixels: 14 passes, but 13 / 1.5 is 8.67 and fails here, even though
        // expectInProportion would accept it.
        EXPECT_GE(px->height / scale.factor, g.y + g.h + 1) << scale.folder << ": no bottom border";
    }
}

INSTANTIATE_TEST_SUITE_P(ArtTree, NineSliceTest, ::testing::ValuesIn(kGrids),
                         [](const auto& p) { return testName(p.param.texture.folder + "_" + p.param.texture.name); });

// Both ends are inclusive, so equal minimum and maximum demand an exact size. A minimum of 1
// merely rules out an empty texture.
struct Bounds {
    Texture texture;
    unsigned minW, maxW, minH, maxH;
};

// Stands for "no upper limit" by being far larger than the sizes in this table.
constexpr unsigned kAny = 100000;

// Sizes the layouts leave room for, in points.
std::vector<Bounds> layoutBounds()
{
    // Where a texture must contain a point, the minimum is the coordinate plus one, as coordinates
    // start at 0: the pivot (133, 25) needs at least 134 by 26.
    std::vector<Bounds> list = {
        // The dial is centred on the screen by its width: the hub at x 138 sits
        // in the middle; it stands between the bar and the 192-point panel.
        {{"meter", "meter"}, 276, 276, 134, 226},
        {{"meter", "meter_indicator"}, 134, kAny, 26, kAny}, // holds its pivot (133, 25)
        {{"voucher", "dotted_corner"}, 8, 8, 8, 8},          // closes the dotted frame exactly
        {{"voucher", "dotted_line"}, 1, 16, 1, 8},
        {{"general/logo", "logo"}, 1, 320, 1, 110},
        {{"general/glasses", "kwibo_glasses"}, 1, 320, 1, 70},
        {{"voucher", "send_background"}, 1, 320, 1, 130},
        {{"general/theme", "picker_list_icon"}, 1, 12, 1, 30},
    };
    for (const char* flag : {"FlagNL", "FlagUS", "FlagPL"})
        list.push_back({{"general/country", flag}, 1, kAny, 1, 100});
    for (const auto& m : kMarkets) {
        list.push_back({{"general/theme", "check_off_" + m}, 1, 100, 1, 40});
        list.push_back({{"general/theme", "check_on_" + m}, 1, 100, 1, 40});
    }
    for (const char* icon : {"icon_settings", "icon_about_kwibo", "icon_logout"})
        list.push_back({{"side_menu", icon}, 1, 38, 1, 50});
    for (const char* theme :
         {"button_theme_cloud", "button_theme_present", "button_theme_heart", "button_theme_flower"})
        list.push_back({{"voucher", theme}, 1, 80, 1, 84});
    return list;
}

TEST(ArtTree, TexturesFitTheirLayouts)
{
    for (const auto& b : layoutBounds()) {
        SCOPED_TRACE(b.texture.folder + "/" + b.texture.name);
        const auto pt = points(b.texture.folder, b.texture.name);
        EXPECT_GE(pt.width, b.minW);
        EXPECT_LE(pt.width, b.maxW);
        EXPECT_GE(pt.height, b.minH);
        EXPECT_LE(pt.height, b.maxH);
    }
    // A tile width that divides 16 ends cleanly on the frame's edges.
    const auto line = points("voucher", "dotted_line");
    // Tighter than the 1 to 16 allowed by the table: widths 4, 8 and 16 repeat four times, twice
    // and once across 16 points, while 1 and 2 are refused although they divide 16 as well.
    EXPECT_TRUE(line.width == 4 || line.width == 8 || line.width == 16) << line.width;
    // The spinner turns about its centre.
    const auto loader = points("general/loader", "loader");
    EXPECT_EQ(loader.width, loader.height);
}

TEST(ArtTree, ButtonsFitOnTheirPlates)
{
    // The button's offset on its plate, in points. The button is looked up in the plate's own
    // folder, so the pair has to stay together.
    struct Plate {
        Texture plate;
        std::string button;
        unsigned x, y;
    };
    const std::vector<Plate> plates = {{{"general/reward", "reward_background"}, "reward", 22, 20},
                                       {{"voucher", "send_background"}, "send_button", 29, 32}};
    for (const auto& p : plates) {
        const auto plate = points(p.plate.folder, p.plate.name);
        const auto button = points(p.plate.folder, p.button);
        // With the offset 22 of the reward button, a button 100 points wide would need a plate of
        // at least 122.
        EXPECT_LE(p.x + button.width, plate.width) << p.button;
        EXPECT_LE(p.y + button.height, plate.height) << p.button;
    }
}

TEST(ArtTree, RegionsFitTheirScreens)
{
    for (const auto& a : allAtlases()) {
        // The 1x descriptor is enough, since one pixel is one point there and AtlasTest ties the
        // other scales to it.
        const auto descriptor = readJson(scaleFolder(a.folder, kScales[0]) / (a.name + ".atlas.json"));
        ASSERT_TRUE(descriptor.is_object()) << a.name;
        for (const auto& name : a.regions) {
            SCOPED_TRACE(a.name + ":" + name);
            const auto& r = descriptor["regions"][name];
            const int w = r.value("w", 0);
            const int h = r.value("h", 0);
            // Slides have a largest size, other atlases a smallest one. An atlas added in a new
            // folder falls into the second branch and is held to the voucher's minimum. A slide of
            // size 0 would pass here; AtlasTest is what rejects it.
            if (a.folder == "whatis") {
                // Slide 1 sets the layout: centred on 320 points, its bottom
                // 60 above the screen's bottom, under the bar.
                EXPECT_LE(w, 320);
                EXPECT_LE(h, 370);
            } else {
                // A theme picture covers the voucher of the design screen.
                EXPECT_GE(w, 320);
                EXPECT_GE(h, 390);
            }
        }
    }
}

// ASSERT macros cannot be used in a function that returns a value, so a failed read is recorded
// with EXPECT and an empty optional is returned. Callers have to assert on it before
// dereferencing.
std::optional<kwibo::test::RgbaImage> pixels2x(const std::string& folder, const std::string& name)
{
    std::string error;
    auto image = kwibo::test::readRgbaPng(scaleFolder(folder, kScales[2]) / (name + ".png"), error);
    EXPECT_TRUE(image) << folder << "/" << name << ": " << error;
    return image;
}

// Alpha at a point of the texture, read from the 2x file.
int alphaAt(const kwibo::test::RgbaImage& image, double x, double y)
{
    // Point (133, 25) reads pixel (266, 50). Fractions are cut off, so x 45.25 reads column 90.
    // Coordinates must not be negative, as converting a negative double to an unsigned type is
    // undefined.
    return image.alpha(static_cast<std::uint32_t>(x * 2), static_cast<std::uint32_t>(y * 2));
}

TEST(ArtTree, NeedlePointsLeftFromItsPivotToTheEmitter)
{
    const auto needle = pixels2x("meter", "meter_indicator");
    ASSERT_TRUE(needle);
    // The samples run along the needle's axis, from the pivot at the right to the emitter near the
    // left end, then to two points that must be fully clear: one beyond the tip, one 20 points
    // above the axis.
    EXPECT_GT(alphaAt(*needle, 133, 25), 200) << "the pivot is not on the hub";
    EXPECT_GT(alphaAt(*needle, 10, 24), 100) << "the star emitter is off the needle";
    EXPECT_GT(alphaAt(*needle, 70, 25), 200) << "no needle between pivot and far end";
    EXPECT_EQ(alphaAt(*needle, 2, 25), 0) << "the needle runs past its far end";
    EXPECT_EQ(alphaAt(*needle, 70, 5), 0) << "the needle is not drawn level";

    const auto dial = pixels2x("meter", "meter");
    ASSERT_TRUE(dial);
    EXPECT_GT(alphaAt(*dial, 138, 133), 200) << "nothing under the hub";
    EXPECT_GT(alphaAt(*dial, 138, 20), 200) << "no dial above the hub";
    // This sample and the next lie 118 points either side of the hub: 138 - 118 = 20 and 138 + 118
    // = 256.
    EXPECT_GT(alphaAt(*dial, 20, 125), 200) << "no dial left of the hub";
    EXPECT_GT(alphaAt(*dial, 256, 125), 200) << "no dial right of the hub";
}

TEST(ArtTree, SelectionMarkerShowsAroundEveryFlag)
{
    const auto marker = pixels2x("general/country", "selected");
    ASSERT_TRUE(marker);
    for (const char* flag : {"FlagNL", "FlagUS", "FlagPL"}) {
        const auto image = pixels2x("general/country", flag);
        ASSERT_TRUE(image);
        // Equal sizes are required because the same coordinates are read from both images below.
        ASSERT_EQ(image->width, marker->width) << flag;
        ASSERT_EQ(image->height, marker->height) << flag;
        // The marker lies behind the flag at the same place: it must show
        // where the flag is clear, along the right and bottom edges.
        const double w = image->width / 2.0;
        const double h = image->height / 2.0;
        // Two samples, each 2 points in from an edge at its middle. For a flag of 120 by 80
        // pixels, w is 60 and h is 40, so the points are (58, 20) and (30, 38), read at pixels
        // (116, 40) and (60, 76).
        for (const auto& [x, y] : {std::pair{w - 2, h / 2}, std::pair{w / 2, h - 2}}) {
            EXPECT_EQ(alphaAt(*image, x, y), 0) << flag << " at " << x << "," << y;
            EXPECT_GT(alphaAt(*marker, x, y), 200) << "marker at " << x << "," << y;
        }
        // A fully transparent flag would satisfy the clear-edge checks, so the middle has to be
        // solid.
        EXPECT_GT(alphaAt(*image, w / 2, h / 2), 200) << flag << " has no middle";
    }
}

} // namespace
