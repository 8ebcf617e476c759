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
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    /// Null, with one log line per name, when there is no such frame.
    SpriteFrame* spriteFrameByName(const std::string& name);
    bool hasSpriteFrame(const std::string& name) const { return frames_.count(name) > 0; }
    /// Names of every frame loaded.
    std::vector<std::string> frameNames() const;
    void removeAll();
    /// The whole placeholder texture as a frame.
    SpriteFrame* placeholder();

  private:
    SpriteFrameCache() = default;
    bool addFrames(const Value& atlas, const std::string& plistName, Texture* texture);

    std::map<std::string, RefPtr<SpriteFrame>> frames_;
    std::map<std::string, bool> reportedMissing_;
    RefPtr<SpriteFrame> placeholder_;
};

}  // namespace engine
