/*
 * Gives the store tests their common ground: a temporary folder for each test, raw access to the
 * bytes of files, and a key provider that needs no file.
 */
#pragma once

#include "loopback/TempDirectory.h"
#include "platform/store/KeyProvider.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace kwibo::platform::testing {

// Always gives the same key, so a test can open a store with another key.
class FixedKeyProvider : public KeyProvider {
public:
    explicit FixedKeyProvider(std::uint8_t fill) : fill_(fill) {}
    std::optional<SecretKey> provideKey() override
    {
        // A fill of 1 gives the bytes 1, 2, 3 and so on; the cast wraps past 255 to 0.
        SecretKey key;
        for (std::size_t i = 0; i < SecretKey::kSize; ++i) {
            key.data()[i] = static_cast<std::uint8_t>(fill_ + i);
        }
        return key;
    }

private:
    std::uint8_t fill_;
};

inline std::vector<std::uint8_t> bytes(std::string_view s)
{
    return {s.begin(), s.end()};
}

inline std::vector<std::uint8_t> readRaw(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    // Stream buffer iterators skip no whitespace. A file that cannot be opened gives an empty
    // vector.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeRaw(const std::filesystem::path& p, const std::vector<std::uint8_t>& data)
{
    // Truncating matters when the new data is shorter: no old bytes stay behind it.
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
}

// A fresh folder per test, removed afterwards.
class TempFolderTest : public ::testing::Test {
protected:
    // Lists plain names in no fixed order and does not go into subfolders.
    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(root_)) {
            out.push_back(e.path().filename().string());
        }
        return out;
    }

    const kwibo::loopback::TempDirectory temp_;
    // Must stay below temp_: members are initialized in the order of their declaration.
    const std::filesystem::path root_ = temp_.path();
};

} // namespace kwibo::platform::testing
