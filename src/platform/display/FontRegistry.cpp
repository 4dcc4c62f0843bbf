/*
 * Maps a font family and weight to a file and keeps the opened SDL_ttf faces for reuse.
 * Registration only records a path after checking that the file exists; open() picks the path,
 * falling back from bold to regular and then to DejaVu Sans, and loads the face on first request.
 * The state is one process-wide registry, which owns the faces until reset() or exit.
 */
#include "platform/display/FontRegistry.h"

#include "platform/debug/DebugConsole.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <tuple>
#include <utility>

namespace kwibo::platform {

namespace {

struct Registry {
    std::map<std::pair<std::string, bool>, std::string> files;
    // Keyed by path, pixel size and synthetic bold, so families that resolve to the same file
    // share a face.
    std::map<std::tuple<std::string, int, bool>, TTF_Font*> open;
    std::set<std::string> warned;

    ~Registry() { closeAll(); }
    void closeAll()
    {
        for (auto& [key, font] : open) {
            TTF_CloseFont(font);
        }
        open.clear();
    }
};

Registry& registry()
{
    static Registry r;
    return r;
}

bool ensureTtf()
{
    if (TTF_WasInit() > 0) {
        return true;
    }
    if (TTF_Init() != 0) {
        DebugConsole::line(std::string("FontRegistry: SDL_ttf init failed: ") + TTF_GetError());
        return false;
    }
    return true;
}

bool fileExists(const std::string& path)
{
    // With the error code overload a failed lookup counts as no file instead of throwing.
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

} // namespace

bool FontRegistry::registerFont(const std::string& family, bool bold, const std::string& path)
{
    if (!fileExists(path)) {
        DebugConsole::line("FontRegistry: no font file " + path + " for " + family);
        return false;
    }
    registry().files[{family, bold}] = path;
    return true;
}

bool FontRegistry::registerAppFonts(const std::string& applicationDirectory)
{
    const std::filesystem::path dir = std::filesystem::path(applicationDirectory) / "data" / "fonts";
    const bool regular = registerFont(kAppFamily, false, (dir / "VAGRounded-Regular.ttf").string());
    registerFont(kAppFamily, true, (dir / "VAGRounded-Bold.ttf").string());
    return regular;
}

bool FontRegistry::isRegistered(const std::string& family, bool bold)
{
    return registry().files.count({family, bold}) > 0;
}

void FontRegistry::reset()
{
    Registry& r = registry();
    // Closes the fonts that open() handed out, so no Face obtained earlier may be used after this.
    r.closeAll();
    r.files.clear();
    r.warned.clear();
}

FontRegistry::Face FontRegistry::open(const std::string& family, bool bold, int pixelSize)
{
    if (!ensureTtf()) {
        return {};
    }
    pixelSize = std::clamp(pixelSize, 1, 1024);
    Registry& r = registry();
    std::string path;
    bool synthetic = false;
    if (auto it = r.files.find({family, bold}); it != r.files.end()) {
        path = it->second;
    } else if (auto regular = r.files.find({family, false}); bold && regular != r.files.end()) {
        path = regular->second;
        synthetic = true;
    } else {
        // insert() reports true only the first time, which limits the line to one per family,
        // whatever weights and sizes follow.
        if (r.warned.insert(family).second) {
            DebugConsole::line("FontRegistry: font \"" + family + "\" is not registered; using DejaVu Sans");
        }
        if (bold && fileExists(kFallbackBoldPath)) {
            path = kFallbackBoldPath;
        } else {
            path = kFallbackPath;
            synthetic = bold;
        }
    }
    // The synthetic flag must be in the key: the bold style is set on the TTF_Font itself, so a
    // shared face would turn regular text bold too.
    const auto key = std::make_tuple(path, pixelSize, synthetic);
    if (auto it = r.open.find(key); it != r.open.end()) {
        return {it->second, path};
    }
    TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
    // A failure isn't stored, so the next request tries the file again.
    if (font == nullptr) {
        DebugConsole::line("FontRegistry: cannot open " + path + ": " + TTF_GetError());
        return {};
    }
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    if (synthetic) {
        TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    }
    r.open.emplace(key, font);
    return {font, path};
}

} // namespace kwibo::platform
