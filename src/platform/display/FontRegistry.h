#pragma once

#include <string>

typedef struct _TTF_Font TTF_Font; // NOLINT(bugprone-reserved-identifier): SDL_ttf's own name

namespace kwibo::platform {

// Fonts by family and weight, each registered with a file; faces are
// opened on demand at a pixel size and kept open.
//
// A family that is not registered falls back to DejaVu Sans, with one
// debug line per family. A bold face asked of a family that has only a
// regular file is drawn with synthetic bold.
class FontRegistry {
public:
    static constexpr const char* kFallbackPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kFallbackBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    static constexpr const char* kAppFamily = "VAGRounded";

    // False (and a debug line) when the file does not exist.
    static bool registerFont(const std::string& family, bool bold, const std::string& path);
    // The app's own family from <applicationDirectory>/data/fonts; true when
    // at least the regular face was found.
    static bool registerAppFonts(const std::string& applicationDirectory);
    static bool isRegistered(const std::string& family, bool bold);
    // Forgets registrations and closes faces (tests).
    static void reset();

    struct Face {
        TTF_Font* font = nullptr;
        std::string path;
    };
    // A face for `family` at `pixelSize` (1 to 1024); font is null when
    // neither the family nor the fallback could be opened.
    static Face open(const std::string& family, bool bold, int pixelSize);
};

} // namespace kwibo::platform
