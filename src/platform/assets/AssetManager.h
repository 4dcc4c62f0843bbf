#pragma once

#include "platform/assets/TextureAtlas.h"
#include "platform/display/Texture.h"
#include "platform/signals/Connection.h"
#include "platform/signals/Trackable.h"

#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kwibo::platform {

class FrameClock;
class Sound;
class SoundPlayer;

// Loads whole folders of the application directory over several frames and
// finds what they held by name (the file name without its extension):
// textures (.png, .jpg, .jpeg) at the manager's scale, atlases
// (<name>.atlas.json with its image, which is then not also a texture) and
// sounds (.wav, through the SoundPlayer; without one they fail).
//
// A load always ends: a missing folder or a file that cannot be read or
// decoded counts as done (one debug line each), so progress reaches 1,
// which is the only completion signal. Each loadQueue() call is one load
// with its own handler; loads run one after the other. The manager listens
// to the frame clock only while it loads, and never calls a handler after
// dispose() or its destruction (a handler may destroy the manager).
class AssetManager : public Trackable {
public:
    using ProgressHandler = std::function<void(double ratio)>;
    static constexpr int kFilesPerFrame = 4;

    // `sounds` (may be null) and `clock` must outlive the manager.
    AssetManager(float scaleFactor, FrameClock& clock, SoundPlayer* sounds = nullptr);
    AssetManager(const AssetManager&) = delete;
    AssetManager& operator=(const AssetManager&) = delete;
    ~AssetManager() override;

    // "assets/" + name + "/{0}x": a folder with one subfolder per scale.
    static std::string scaledFolder(std::string_view name);

    float scaleFactor() const { return scale_; }
    // A folder relative to the application directory; "{0}" stands for the
    // scale as the formatter writes it ("1", "1.5", "2").
    void enqueueFolder(std::string_view pattern);
    // Which files of the queued folders load, by file name (all when none
    // is set): a screen showing one of a folder's atlases loads only that.
    using FileFilter = std::function<bool(const std::string& fileName)>;
    void setFileFilter(FileFilter keep) { filter_ = std::move(keep); }
    std::string resolve(std::string_view pattern) const;
    // Loads what was queued; the handler hears the ratio after each frame's
    // work, ending with exactly 1 (also for an empty queue, on the next frame).
    void loadQueue(ProgressHandler onProgress);
    bool isLoading() const { return !loads_.empty(); }

    // Null when nothing of that name was loaded. A texture name also finds an
    // atlas region when no plain texture has it.
    TexturePtr getTexture(const std::string& name) const;
    std::shared_ptr<TextureAtlas> getAtlas(const std::string& name) const;
    std::shared_ptr<Sound> getSound(const std::string& name) const;
    std::vector<std::string> textureNames() const;
    std::size_t numTextures() const { return textures_.size(); }
    std::size_t numAtlases() const { return atlases_.size(); }
    std::size_t numSounds() const { return sounds_.size(); }

    // Frees every texture, atlas and sound loaded so far (plays under way go
    // on). A load in progress carries on.
    void purge();
    // Abandons any load (its handler is never called) and purges. Later
    // requests are refused. Twice does nothing.
    void dispose();
    bool isDisposed() const { return disposed_; }

private:
    enum class Kind { Texture, Atlas, Sound, FailedFolder };
    struct Item {
        Kind kind;
        std::filesystem::path path;
        std::string name;
    };
    struct Load {
        std::vector<std::string> folders;
        ProgressHandler onProgress;
        bool listed = false;
        std::vector<Item> items;
        std::size_t next = 0;
    };

    void onFrame();
    void list(Load& load) const;
    void loadItem(const Item& item);
    void loadTexture(const Item& item);
    void loadAtlas(const Item& item);
    void loadSound(const Item& item);
    void fail(const std::string& message) const;

    float scale_;
    FrameClock& clock_;
    SoundPlayer* player_;
    std::vector<std::string> queue_;
    std::deque<Load> loads_;
    std::map<std::string, TexturePtr> textures_;
    std::map<std::string, std::shared_ptr<TextureAtlas>> atlases_;
    std::map<std::string, std::shared_ptr<Sound>> sounds_;
    // Everything loaded, also what a later file of the same name replaced.
    std::vector<TexturePtr> ownedTextures_;
    std::vector<std::shared_ptr<TextureAtlas>> ownedAtlases_;
    std::vector<std::shared_ptr<Sound>> ownedSounds_;
    Connection frame_;
    bool disposed_ = false;
    FileFilter filter_;
};

} // namespace kwibo::platform
