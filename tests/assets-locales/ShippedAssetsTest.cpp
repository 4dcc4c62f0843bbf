// Checks on the meter sounds, the embedded font faces and the star particle
// configuration as shipped in the application tree.
#include "AppTree.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <set>
#include <string>
#include <string_view>

namespace kwibo::test {
namespace {

// Checks the shipped sounds, fonts and particle settings from their raw bytes. The sound test
// walks the chunks of a wave file and then judges its format, length and loudness; the font tests
// read the table directory and compare the faces; the particle tests parse the JSON anew in SetUp
// and hold it to a fixed key set and value ranges. ASSERT lines guard the steps after them, which
// index or dereference what was just proven.
struct SoundCase {
    std::string_view name;
    // Inclusive upper limit on the playing time worked out from the data chunk.
    double maxSeconds;
};

// "build" plays while the meter shakes (2.2 s): longer, it would still run
// under the score sound.
constexpr SoundCase kSounds[] = {
    {"build", 2.5}, {"score_0", 2.0}, {"score_1", 2.0}, {"score_2", 2.0}, {"score_3", 2.0},
};

// GoogleTest finds this through the argument's namespace and prints the name in its reports
// instead of the raw bytes of the struct.
void PrintTo(const SoundCase& sound, std::ostream* out)
{
    *out << sound.name;
}

class MeterSoundTest : public ::testing::TestWithParam<SoundCase> {};

TEST_P(MeterSoundTest, IsShortAudiblePcmWave)
{
    const auto path = appTree() / "assets" / "sounds" / "meter" / (std::string(GetParam().name) + ".wav");
    const auto bytes = readBytes(path);
    ASSERT_TRUE(bytes) << "cannot read " << path;
    const std::string& wav = *bytes;
    ASSERT_GE(wav.size(), 44u);
    ASSERT_EQ(wav.substr(0, 4), "RIFF");
    ASSERT_EQ(wav.substr(8, 4), "WAVE");
    // The RIFF size leaves out the 4-byte tag and the size field itself, so it is the file length
    // less 8. A truncated file or one with bytes appended fails here.
    EXPECT_EQ(le32(wav, 4), wav.size() - 8);

    // Zero means not found. It can't be a real position, since the first chunk's content starts at
    // byte 20 at the earliest.
    std::size_t fmt = 0, data = 0, dataSize = 0;
    // Starts past the 12 bytes of "RIFF", size and "WAVE". Chunks are found by their id, so other
    // chunks may stand before or between the two that matter; the condition keeps the 8-byte chunk
    // header readable.
    for (std::size_t at = 12; at + 8 <= wav.size();) {
        const auto id = wav.substr(at, 4);
        const std::size_t size = le32(wav, at + 4);
        if (id == "fmt ") {
            fmt = at + 8;
        } else if (id == "data") {
            data = at + 8;
            dataSize = size;
        }
        // Chunks are padded to an even length and the pad byte isn't in the size: a 5-byte chunk
        // moves on by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    ASSERT_NE(fmt, 0u) << "no fmt chunk";
    ASSERT_NE(data, 0u) << "no data chunk";
    // The size comes from the file itself, and the peak loop reads that far, so it must fit first.
    ASSERT_LE(data + dataSize, wav.size());

    const auto format = le16(wav, fmt);
    const auto channels = le16(wav, fmt + 2);
    const auto rate = le32(wav, fmt + 4);
    const auto byteRate = le32(wav, fmt + 8);
    const auto blockAlign = le16(wav, fmt + 12);
    const auto bits = le16(wav, fmt + 14);
    EXPECT_EQ(format, 1) << "not plain PCM";
    EXPECT_EQ(bits, 16);
    EXPECT_TRUE(channels == 1 || channels == 2);
    EXPECT_TRUE(rate == 22050 || rate == 44100 || rate == 48000) << rate;
    ASSERT_EQ(blockAlign, channels * 2);
    EXPECT_EQ(byteRate, rate * blockAlign);
    EXPECT_EQ(dataSize % blockAlign, 0u);

    // For example, 176400 bytes at 88200 bytes per second (44100 Hz, mono, 16 bits) last 2.0
    // seconds.
    const double seconds = static_cast<double>(dataSize) / byteRate;
    EXPECT_GT(seconds, 0.2);
    EXPECT_LE(seconds, GetParam().maxSeconds);

    int peak = 0;
    // Goes through the samples of both channels alike. The value is widened to int before abs, as
    // the magnitude of -32768 doesn't fit 16 bits.
    for (std::size_t at = data; at + 1 < data + dataSize; at += 2) {
        peak = std::max(peak, std::abs(static_cast<int>(static_cast<std::int16_t>(le16(wav, at)))));
    }
    EXPECT_GT(peak, 3000) << "practically silent";
    EXPECT_LT(peak, 32767) << "clipped";
}

INSTANTIATE_TEST_SUITE_P(Meter, MeterSoundTest, ::testing::ValuesIn(kSounds),
                         [](const auto& param) { return std::string(param.param.name); });

// The embedded family: both faces the theme uses and the fallback face.
class FontFaceTest : public ::testing::TestWithParam<std::string_view> {};

TEST_P(FontFaceTest, IsTrueTypeWithCharacterMap)
{
    const auto path = appTree() / "data" / "fonts" / (std::string("VAGRounded-") + std::string(GetParam()) + ".ttf");
    const auto bytes = readBytes(path);
    ASSERT_TRUE(bytes) << "cannot read " << path;
    const std::string& ttf = *bytes;
    ASSERT_GE(ttf.size(), 12u);
    EXPECT_TRUE(be32(ttf, 0) == 0x00010000 || ttf.substr(0, 4) == "true") << "no TrueType magic";
    const std::size_t tables = be16(ttf, 4);
    // The directory takes 16 bytes per table after the 12-byte header: 10 tables need 172 bytes.
    // This keeps the tag reads below inside the file.
    ASSERT_GE(ttf.size(), 12 + 16 * tables);
    std::set<std::string> names;
    for (std::size_t i = 0; i < tables; ++i) {
        names.insert(ttf.substr(12 + 16 * i, 4));
    }
    // A font with CFF outlines has no glyf table and would fail here.
    for (const auto* table : {"cmap", "glyf", "head", "hmtx", "name"}) {
        EXPECT_TRUE(names.contains(table)) << "no " << table << " table";
    }
}

INSTANTIATE_TEST_SUITE_P(VAGRounded, FontFaceTest, ::testing::Values("Regular", "Bold", "Fallback"),
                         [](const auto& param) { return std::string(param.param); });

// Catches one face shipped under another's name, which the per-face test would let through.
TEST(FontFaces, AreThreeDifferentFaces)
{
    const auto dir = appTree() / "data" / "fonts";
    const auto regular = readBytes(dir / "VAGRounded-Regular.ttf");
    const auto bold = readBytes(dir / "VAGRounded-Bold.ttf");
    const auto fallback = readBytes(dir / "VAGRounded-Fallback.ttf");
    ASSERT_TRUE(regular && bold && fallback);
    EXPECT_NE(*regular, *bold);
    EXPECT_NE(*regular, *fallback);
    EXPECT_NE(*bold, *fallback);
}

class StarParticlesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto path = appTree() / "data" / "particles" / "stars.json";
        const auto bytes = readBytes(path);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can rely on
        // config being an object.
        ASSERT_TRUE(bytes) << "cannot read " << path;
        // With exceptions turned off, a syntax error gives a discarded value, for which
        // is_object() is false.
        config = nlohmann::json::parse(*bytes, nullptr, false);
        ASSERT_TRUE(config.is_object()) << "not a JSON object";
    }
    // Throws when the key is absent or its value isn't a number; GoogleTest reports that as a
    // failure of the running test.
    double number(const char* key) const { return config.at(key).get<double>(); }
    nlohmann::json config;
};

const std::set<std::string> kScalarKeys = {
    "maxParticles",
    "emissionRate",
    "lifespan",
    "lifespanVariance",
    "angle",
    "angleVariance",
    "speed",
    "speedVariance",
    "gravityX",
    "gravityY",
    "emitterXVariance",
    "emitterYVariance",
    "startScale",
    "startScaleVariance",
    "endScale",
    "endScaleVariance",
    "startRotation",
    "startRotationVariance",
    "rotationSpeed",
    "rotationSpeedVariance",
};
const std::set<std::string> kColorKeys = {"startColor", "startColorVariance", "endColor", "endColorVariance"};

TEST_F(StarParticlesTest, HasExactlyTheFormatsKeys)
{
    std::set<std::string> keys;
    for (const auto& [key, value] : config.items()) {
        keys.insert(key);
        if (kScalarKeys.contains(key)) {
            EXPECT_TRUE(value.is_number()) << key;
        } else if (kColorKeys.contains(key)) {
            ASSERT_TRUE(value.is_array() && value.size() == 4) << key << " is not RGBA";
            for (const auto& channel : value) {
                EXPECT_TRUE(channel.is_number()) << key;
            }
        } else {
            ADD_FAILURE() << "unknown key " << key;
        }
    }
    // The loop above reports keys outside the two sets; this comparison also finds those that are
    // absent. Together the sets hold 20 + 4 = 24 keys.
    std::set<std::string> expected = kScalarKeys;
    expected.insert(kColorKeys.begin(), kColorKeys.end());
    EXPECT_EQ(keys, expected);
}

TEST_F(StarParticlesTest, SpraysStarsThatFade)
{
    ASSERT_TRUE(config.at("maxParticles").is_number_integer());
    EXPECT_GT(number("maxParticles"), 0);
    EXPECT_GT(number("emissionRate"), 0);
    // Takes the shortest life the variance allows: 1.0 with a variance of 0.25 leaves 0.75.
    EXPECT_GT(number("lifespan") - number("lifespanVariance"), 0) << "stars that never live";
    EXPECT_GE(number("speed") - number("speedVariance"), 0);
    EXPECT_GT(number("startScale") - number("startScaleVariance"), 0);
    EXPECT_GE(number("endScale") - number("endScaleVariance"), 0);
    // The pool holds every star alive at once, so emission never stalls.
    EXPECT_LE(number("emissionRate") * (number("lifespan") + number("lifespanVariance")), number("maxParticles"));

    // Every channel must stay within 0 to 1 over its whole spread, so a value of 0.9 allows a
    // variance of at most 0.1.
    for (const auto* base : {"startColor", "endColor"}) {
        const auto& color = config.at(base);
        const auto& variance = config.at(std::string(base) + "Variance");
        for (std::size_t i = 0; i < 4; ++i) {
            const double value = color.at(i).get<double>();
            const double spread = variance.at(i).get<double>();
            EXPECT_GE(spread, 0) << base << "[" << i << "]";
            EXPECT_GE(value - spread, 0) << base << "[" << i << "]";
            EXPECT_LE(value + spread, 1) << base << "[" << i << "]";
        }
    }
    EXPECT_GT(config.at("startColor").at(3).get<double>(), 0.5) << "stars start faint";
    // As the loop wants neither the alpha nor its variance below zero, a sum of 0 means that both
    // are 0: every star ends fully clear.
    EXPECT_EQ(config.at("endColor").at(3).get<double>() + config.at("endColorVariance").at(3).get<double>(), 0)
        << "stars do not fade out";
}

} // namespace
} // namespace kwibo::test
