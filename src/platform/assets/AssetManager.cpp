/*
 * Turns queued folder patterns into textures, atlases and sounds that can be looked up by name.
 * loadQueue() moves the queue into a load and subscribes to the frame clock; onFrame() then works
 * on the front load, first listing its folders into items, then loading a few items per frame, and
 * reports the ratio last. Loaded objects are kept twice: in maps for lookup by name, and in owned
 * lists that purge() uses to release them. Failures are written as debug lines and do not stop a
 * load.
 */
#include "platform/assets/AssetManager.h"

#include "platform/debug/DebugConsole.h"
#include "platform/display/Bitmap.h"
#include "platform/display/TextureSource.h"
#include "platform/files/Directories.h"
#include "platform/files/FileSystem.h"
#include "platform/media/BitmapDecoder.h"
#include "platform/media/Sound.h"
#include "platform/media/SoundPlayer.h"
#include "platform/text/Formatter.h"
#include "platform/time/FrameClock.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace kwibo::platform {

namespace {

constexpr std::string_view kAtlasSuffix = ".atlas.json";

bool endsWith(std::string_view s, std::string_view suffix)
{
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// Folds ASCII letters only, so the result does not depend on the locale and the length stays the
// same. The list code relies on that when it cuts a suffix off the original name.
std::string lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    return s;
}

// The maps hold shared pointers, so a missing name can be answered with null, and a lookup never
// inserts an entry.
template <typename Map> auto findIn(const Map& map, const std::string& name) -> typename Map::mapped_type
{
    const auto it = map.find(name);
    return it == map.end() ? nullptr : it->second;
}

// A renderer that loses its device gets the pixels again from the file
// they came from, so none are kept beside the renderer's copy.
void restoreFromFile(const Texture& texture, const std::filesystem::path& path)
{
    // The path is captured by value because this function can run long after the load that set it.
    // The texture is not captured, so its source does not keep it alive. An empty result means the
    // pixels could not be had.
    texture.source()->setRestorer([path]() -> std::vector<std::uint32_t> {
        auto bytes = FileSystem::readBytes(path);
        std::string error;
        if (!bytes) {
            error = bytes.error();
        } else if (Bitmap bitmap = BitmapDecoder::decodeNow(bytes.value(), error); !bitmap.isEmpty()) {
            return bitmap.pixels();
        }
        DebugConsole::line("AssetManager: cannot restore " + path.string() + ": " + error);
        return {};
    });
}

} // namespace

AssetManager::AssetManager(float scaleFactor, FrameClock& clock, SoundPlayer* sounds)
    : scale_(scaleFactor), clock_(clock), player_(sounds)
{
    // NaN and infinity need the finite test, since NaN would pass the comparison with zero. The
    // scale ends up in folder names and divides atlas coordinates, so it has to be positive.
    if (!std::isfinite(scale_) || scale_ <= 0.0f) {
        DebugConsole::line("AssetManager: refused scale factor " + Formatter::number(scale_) + "; using 1");
        scale_ = 1.0f;
    }
}

AssetManager::~AssetManager()
{
    frame_.disconnect();
}

std::string AssetManager::scaledFolder(std::string_view name)
{
    return "assets/" + std::string(name) + "/{0}x";
}

// With scale 2, "assets/menu/{0}x" becomes "assets/menu/2x"; with 1.5 it becomes
// "assets/menu/1.5x".
std::string AssetManager::resolve(std::string_view pattern) const
{
    return Formatter::format(pattern, Formatter::number(scale_));
}

void AssetManager::enqueueFolder(std::string_view pattern)
{
    if (disposed_) {
        DebugConsole::line("AssetManager: disposed; folder not queued: " + std::string(pattern));
        return;
    }
    queue_.push_back(resolve(pattern));
}

void AssetManager::loadQueue(ProgressHandler onProgress)
{
    if (disposed_) {
        DebugConsole::line("AssetManager: disposed; nothing loads");
        return;
    }
    Load load;
    // Taking the queue leaves it empty, so folders queued from now on belong to the next
    // loadQueue() call.
    load.folders = std::exchange(queue_, {});
    load.onProgress = std::move(onProgress);
    loads_.push_back(std::move(load));
    // All loads share one subscription. A second one would run onFrame() twice per frame and
    // double the work done in it.
    if (!frame_.connected()) {
        frame_ = clock_.onFrame().add(*this, [this](double) { onFrame(); });
    }
}

void AssetManager::fail(const std::string& message) const
{
    DebugConsole::line("AssetManager: " + message);
}

void AssetManager::list(Load& load) const
{
    const auto root = Directories::applicationDirectory();
    for (const auto& folder : load.folders) {
        const auto dir = root / folder;
        auto names = FileSystem::list(dir);
        if (!names) {
            // The failure becomes an item of its own, so it counts towards the total and is
            // reported when its turn comes.
            load.items.push_back({Kind::FailedFolder, dir, names.error()});
            continue;
        }
        // Sorting fixes the load order whatever order the file system gives, and with it which of
        // two files with the same stem is loaded later and wins the name.
        std::sort(names.value().begin(), names.value().end());
        // Atlas images are collected in a pass of their own, because an image may sort before the
        // descriptor that names it and would otherwise already be listed as a texture.
        std::set<std::string> atlasImages;
        for (const auto& name : names.value()) {
            if (endsWith(lower(name), kAtlasSuffix)) {
                const auto text = FileSystem::readText(dir / name);
                std::string image = text ? TextureAtlas::imageName(text.value()) : std::string{};
                if (image.empty()) {
                    // The same fallback as in loadAtlas(): "menu.atlas.json" without an image name
                    // stands for "menu.png". The two must agree, or the image would also load as a
                    // plain texture.
                    image = name.substr(0, name.size() - kAtlasSuffix.size()) + ".png";
                }
                atlasImages.insert(image);
            }
        }
        for (const auto& name : names.value()) {
            const std::string l = lower(name);
            if (name.empty() || name.front() == '.') {
                continue;
            }
            // A filtered-out atlas takes its image with it: the image is
            // known as an atlas's above, so it never loads as a texture.
            if (filter_ && !filter_(name)) {
                continue;
            }
            if (endsWith(l, kAtlasSuffix)) {
                load.items.push_back({Kind::Atlas, dir / name, name.substr(0, name.size() - kAtlasSuffix.size())});
                continue;
            }
            const std::filesystem::path path = dir / name;
            const std::string ext = lower(path.extension().string());
            const std::string stem = path.stem().string();
            if (ext == ".png" || ext == ".jpg" || ext == ".jpeg") {
                if (atlasImages.count(name) == 0) {
                    load.items.push_back({Kind::Texture, path, stem});
                }
            } else if (ext == ".wav") {
                load.items.push_back({Kind::Sound, path, stem});
            } else {
                fail("skipped a file of no known kind: " + path.string());
            }
        }
    }
}

void AssetManager::onFrame()
{
    if (loads_.empty()) {
        frame_.disconnect();
        return;
    }
    Load& load = loads_.front();
    // Listing takes a frame to itself. With ten files the handler hears 0 after listing, then 0.4,
    // 0.8 and 1. With no items the load finishes in the listing frame, which also keeps the
    // division below away from a zero total.
    if (!load.listed) {
        list(load);
        load.listed = true;
    } else {
        for (int i = 0; i < kFilesPerFrame && load.next < load.items.size(); ++i) {
            loadItem(load.items[load.next++]);
        }
    }
    const std::size_t total = load.items.size();
    const bool finished = load.next >= total;
    const double ratio = finished ? 1.0 : static_cast<double>(load.next) / static_cast<double>(total);
    // The handler is held in a local because the load that owns it may be gone when it is called:
    // popped just below, or cleared by a handler that calls dispose().
    ProgressHandler handler = finished ? std::move(load.onProgress) : load.onProgress;
    if (finished) {
        // Removed before the handler runs, so at ratio 1 isLoading() no longer counts this load,
        // and a loadQueue() call from the handler can subscribe to the clock afresh.
        loads_.pop_front();
        if (loads_.empty()) {
            frame_.disconnect();
        }
    }
    // Last: the handler may dispose or destroy this manager.
    if (handler) {
        handler(ratio);
    }
}

void AssetManager::loadItem(const Item& item)
{
    switch (item.kind) {
    case Kind::FailedFolder:
        fail("cannot list folder: " + item.name);
        break;
    case Kind::Texture:
        loadTexture(item);
        break;
    case Kind::Atlas:
        loadAtlas(item);
        break;
    case Kind::Sound:
        loadSound(item);
        break;
    }
}

void AssetManager::loadTexture(const Item& item)
{
    auto bytes = FileSystem::readBytes(item.path);
    if (!bytes) {
        fail("cannot read texture: " + bytes.error());
        return;
    }
    std::string error;
    Bitmap bitmap = BitmapDecoder::decodeNow(bytes.value(), error);
    if (bitmap.isEmpty()) {
        fail("texture " + item.path.string() + ": " + error);
        return;
    }
    auto texture = Texture::fromBitmap(std::move(bitmap), scale_);
    restoreFromFile(*texture, item.path);
    if (textures_.count(item.name) != 0) {
        fail("texture \"" + item.name + "\" loaded again from " + item.path.string() + "; the later one counts");
    }
    // The name now points to the later texture. The earlier one stays in the owned list, so code
    // still holding it can go on until purge().
    textures_[item.name] = texture;
    ownedTextures_.push_back(std::move(texture));
}

void AssetManager::loadAtlas(const Item& item)
{
    const auto text = FileSystem::readText(item.path);
    if (!text) {
        fail("cannot read atlas: " + text.error());
        return;
    }
    std::string image = TextureAtlas::imageName(text.value());
    if (image.empty()) {
        image = item.name + ".png";
    }
    // The image name comes from the descriptor's text, so it is checked before it is joined to the
    // folder path.
    if (!FileSystem::isPlainName(image)) {
        fail("atlas " + item.path.string() + " names an image outside its folder");
        return;
    }
    auto bytes = FileSystem::readBytes(item.path.parent_path() / image);
    if (!bytes) {
        fail("cannot read atlas image: " + bytes.error());
        return;
    }
    std::string error;
    Bitmap bitmap = BitmapDecoder::decodeNow(bytes.value(), error);
    if (bitmap.isEmpty()) {
        fail("atlas image " + image + ": " + error);
        return;
    }
    auto texture = Texture::fromBitmap(std::move(bitmap), scale_);
    restoreFromFile(*texture, item.path.parent_path() / image);
    auto atlas = TextureAtlas::parse(texture, text.value(), error);
    if (!atlas) {
        // This texture has not entered an owned list, so purge() would not reach it; it is
        // released here.
        texture->dispose();
        fail(item.path.string() + ": " + error);
        return;
    }
    atlases_[item.name] = atlas;
    ownedAtlases_.push_back(std::move(atlas));
}

void AssetManager::loadSound(const Item& item)
{
    if (player_ == nullptr) {
        fail("no sound player for " + item.path.string());
        return;
    }
    std::string error;
    auto sound = player_->load(item.path, error);
    if (!sound) {
        fail(error);
        return;
    }
    sounds_[item.name] = sound;
    ownedSounds_.push_back(std::move(sound));
}

// Plain textures come first, then the atlases in the order of their names, and the first region
// found is returned. If atlases "a" and "b" both hold "icon", the one from "a" is used.
TexturePtr AssetManager::getTexture(const std::string& name) const
{
    if (auto texture = findIn(textures_, name)) {
        return texture;
    }
    for (const auto& [atlasName, atlas] : atlases_) {
        if (auto region = atlas->region(name)) {
            return region;
        }
    }
    return nullptr;
}

std::shared_ptr<TextureAtlas> AssetManager::getAtlas(const std::string& name) const
{
    return findIn(atlases_, name);
}

std::shared_ptr<Sound> AssetManager::getSound(const std::string& name) const
{
    return findIn(sounds_, name);
}

std::vector<std::string> AssetManager::textureNames() const
{
    std::vector<std::string> out;
    for (const auto& [name, texture] : textures_) {
        out.push_back(name);
    }
    return out;
}

// Walks the owned lists, not the maps, because the maps have lost what a later file of the same
// name replaced. Objects are disposed explicitly since callers may still hold shared pointers to
// them; clearing the containers alone would not free those.
void AssetManager::purge()
{
    for (auto& texture : ownedTextures_) {
        texture->dispose();
    }
    for (auto& atlas : ownedAtlases_) {
        atlas->dispose();
    }
    for (auto& sound : ownedSounds_) {
        sound->dispose();
    }
    ownedTextures_.clear();
    ownedAtlases_.clear();
    ownedSounds_.clear();
    textures_.clear();
    atlases_.clear();
    sounds_.clear();
}

void AssetManager::dispose()
{
    if (disposed_) {
        return;
    }
    // Set before the cleanup, so enqueueFolder() and loadQueue() refuse from here on. The lookups
    // stay callable and return null, as the maps are emptied.
    disposed_ = true;
    frame_.disconnect();
    loads_.clear();
    queue_.clear();
    purge();
}

} // namespace kwibo::platform
