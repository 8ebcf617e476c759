#pragma once

// Sprite frames by name, read from atlas plists: "frames" maps each name to its
// "frame" rectangle in texture pixels ("offset", "rotated", "sourceColorRect",
// "sourceSize" alongside) and "metadata" names the "textureFileName".

#include <map>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/resources/SpriteFrame.h"

namespace engine {

class Value;

class SpriteFrameCache {
  public:
    static SpriteFrameCache* getInstance();

    /// Loads an atlas; false, with a log line, when the plist or its texture
    /// cannot be read. Frames with malformed rectangles are skipped.
    bool addSpriteFramesWithFile(const std::string& plistName);
    /// Several atlases, their textures decoded in parallel.
    void addSpriteFramesWithFiles(const std::vector<std::string>& plistNames);
    /// Reads the atlases and starts decoding their textures on worker threads;
    /// each atlas's frames arrive on the main thread once its texture is
    /// uploaded. Asking for an atlas (addSpriteFramesWithFile(s)) or for a
    /// frame not yet there waits for what is still decoding.
    void prefetch(const std::vector<std::string>& plistNames);
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    /// Null, with one log line per name, when there is no such frame.
    SpriteFrame* spriteFrameByName(const std::string& name);
    /// Whether the frame is loaded (an atlas still decoding does not count).
    bool hasSpriteFrame(const std::string& name) const { return frames_.count(name) > 0; }
    /// Names of every frame loaded.
    std::vector<std::string> frameNames();
    void removeAll();
    /// The whole placeholder texture as a frame.
    SpriteFrame* placeholder();

  private:
    SpriteFrameCache();
    ~SpriteFrameCache();
    bool addFrames(const Value& atlas, const std::string& plistName, Texture* texture);
    /// A prefetched atlas whose texture name is given: its frames, now.
    void finishPrefetched(const std::string& textureName);
    /// Every prefetched atlas, waiting for their textures.
    void finishAllPrefetched();
    /// Takes the atlas out of the prefetched ones; false when it is not among them.
    bool finishPrefetchedAtlas(const std::string& plistName);

    struct PendingAtlas;
    std::vector<PendingAtlas> pending_;

    std::map<std::string, RefPtr<SpriteFrame>> frames_;
    std::map<std::string, bool> reportedMissing_;
    RefPtr<SpriteFrame> placeholder_;
};

}  // namespace engine
