/*
 * Turns atlas plists into named frames, either in one go or in two steps. Prefetching parses each
 * plist on the calling thread, parks it in the pending list and leaves the picture to the texture
 * cache. The frames are then made when the upload callback arrives, or earlier if someone asks for
 * the atlas or for a name not yet known. Both ways end in addFrames, which checks each rectangle
 * against the texture. The pending list and the frame map have no lock, so calls belong on the
 * main thread, where the callback also runs.
 */
#include "engine/resources/SpriteFrameCache.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/PlistGeometry.h"
#include "engine/resources/PlistReader.h"
#include "engine/resources/TextureCache.h"
#include "engine/resources/Value.h"

namespace engine {

namespace {

Value readAtlas(const std::string& plistName) {
    const std::string path = FileUtils::getInstance().fullPathForFilename(plistName);
    if (path.empty())
        return {};
    return readPlistFile(path);
}

// The texture named by the atlas, looked up beside the plist's own name.
std::string textureNameFor(const Value& atlas, const std::string& plistName) {
    // A plist that could not be read is a null value, whose lookups give null again and whose text
    // is empty. The name then comes from the plist itself: "ui/menu.plist" gives "ui/menu.png".
    std::string name = atlas["metadata"]["textureFileName"].asString();
    if (name.empty()) {
        name = plistName.substr(0, plistName.rfind('.')) + ".png";
    }
    const auto slash = plistName.rfind('/');
    // Only a bare name gets the plist's folder: "menu.png" named by "ui/menu.plist" becomes
    // "ui/menu.png". The fallback name above already carries the folder and so is not prefixed
    // twice.
    if (slash != std::string::npos && name.find('/') == std::string::npos) {
        name = plistName.substr(0, slash + 1) + name;
    }
    return name;
}

// Compares in pixels, edges included, so a frame ending exactly on the texture's border passes. A
// NaN fails its comparison and the frame is rejected.
bool insideTexture(const Rect& r, const Texture* t) {
    return r.size.width > 0 && r.size.height > 0 && r.minX() >= 0 && r.minY() >= 0 &&
           r.maxX() <= t->pixelsWide() && r.maxY() <= t->pixelsHigh();
}

}  // namespace

// An atlas already parsed and waiting for its texture; the parsed value is kept so that finishing
// it does not read the plist again.
struct SpriteFrameCache::PendingAtlas {
    std::string plist;
    Value atlas;
    std::string texture;
};

// Defined here, where PendingAtlas is complete: the vector holding them cannot be destroyed while
// the type is only declared.
SpriteFrameCache::SpriteFrameCache() = default;
SpriteFrameCache::~SpriteFrameCache() = default;

SpriteFrameCache* SpriteFrameCache::getInstance() {
    static SpriteFrameCache* cache = new SpriteFrameCache();
    return cache;
}

void SpriteFrameCache::prefetch(const std::vector<std::string>& plistNames) {
    std::vector<std::string> textures;
    for (const std::string& name : plistNames) {
        // The list grows inside this loop, so a name given twice in one call is also caught here.
        const bool pending = std::any_of(pending_.begin(), pending_.end(),
                                         [&](const PendingAtlas& p) { return p.plist == name; });
        if (pending)
            continue;
        Value atlas = readAtlas(name);
        textures.push_back(textureNameFor(atlas, name));
        // Queued even when the plist gave no frames; finishPrefetchedAtlas logs that later. The
        // entry must exist before the texture is finished, because finishPrefetched searches this
        // list.
        pending_.push_back({name, std::move(atlas), textures.back()});
    }
    TextureCache* cache = TextureCache::getInstance();
    cache->prefetch(textures, [](const std::string& texture) {
        SpriteFrameCache::getInstance()->finishPrefetched(texture);
    });
    // A texture already in (or missing) has nothing to wait for.
    for (const std::string& texture : textures) {
        // No upload callback will come for a texture that is cached or has no file, so without
        // this its atlas would stay pending until someone asked for it.
        if (!cache->isPrefetching(texture))
            finishPrefetched(texture);
    }
}

void SpriteFrameCache::finishPrefetched(const std::string& textureName) {
    for (const PendingAtlas& p : pending_) {
        if (p.texture == textureName) {
            // The copy outlives the entry, which the callee moves out and erases. Returning at
            // once matters too, since the erase invalidates this loop's iterators.
            finishPrefetchedAtlas(std::string(p.plist));
            return;
        }
    }
}

void SpriteFrameCache::finishAllPrefetched() {
    // Each call removes the front entry whether or not the atlas loads, so the loop ends.
    while (!pending_.empty())
        finishPrefetchedAtlas(std::string(pending_.front().plist));
}

bool SpriteFrameCache::finishPrefetchedAtlas(const std::string& plistName) {
    const auto it = std::find_if(pending_.begin(), pending_.end(),
                                 [&](const PendingAtlas& p) { return p.plist == plistName; });
    if (it == pending_.end())
        return false;
    // Taken out before any check, so the early returns below cannot leave a failed atlas in the
    // list.
    const PendingAtlas atlas = std::move(*it);
    pending_.erase(it);
    if (!atlas.atlas.isDict() || !atlas.atlas["frames"].isDict()) {
        log("atlas \"%s\" not loaded: no frames", atlas.plist.c_str());
        return true;
    }
    // Waits here if the picture is still decoding, and returns at once if it is already uploaded.
    Texture* texture = TextureCache::getInstance()->addImage(atlas.texture);
    if (!texture) {
        log("atlas \"%s\" not loaded: texture \"%s\" missing", atlas.plist.c_str(),
            atlas.texture.c_str());
        return true;
    }
    addFrames(atlas.atlas, atlas.plist, texture);
    return true;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistName) {
    if (finishPrefetchedAtlas(plistName))
        return true;
    const Value atlas = readAtlas(plistName);
    if (!atlas.isDict() || !atlas["frames"].isDict()) {
        log("atlas \"%s\" not loaded: no frames", plistName.c_str());
        return false;
    }
    const std::string textureName = textureNameFor(atlas, plistName);
    Texture* texture = TextureCache::getInstance()->addImage(textureName);
    if (!texture) {
        log("atlas \"%s\" not loaded: texture \"%s\" missing", plistName.c_str(),
            textureName.c_str());
        return false;
    }
    return addFrames(atlas, plistName, texture);
}

void SpriteFrameCache::addSpriteFramesWithFiles(const std::vector<std::string>& plistNames) {
    std::vector<Value> atlases;
    std::vector<std::string> textures;
    std::vector<std::string> names;
    for (const std::string& name : plistNames) {
        if (finishPrefetchedAtlas(name))
            continue;
        // The three vectors grow together: index i means the same atlas in each, which the loop
        // after the decoding relies on.
        names.push_back(name);
        atlases.push_back(readAtlas(name));
        textures.push_back(textureNameFor(atlases.back(), name));
    }
    TextureCache::getInstance()->addImages(textures);
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (!atlases[i].isDict() || !atlases[i]["frames"].isDict()) {
            log("atlas \"%s\" not loaded: no frames", names[i].c_str());
            continue;
        }
        // A plain lookup rather than addImage: a picture that failed in the batch has been tried
        // already and is not decoded again here.
        Texture* texture = TextureCache::getInstance()->textureForKey(textures[i]);
        if (!texture) {
            log("atlas \"%s\" not loaded: texture \"%s\" missing", names[i].c_str(),
                textures[i].c_str());
            continue;
        }
        addFrames(atlases[i], names[i], texture);
    }
}

bool SpriteFrameCache::addFrames(const Value& atlas, const std::string& plistName,
                                 Texture* texture) {
    for (const auto& [name, f] : atlas["frames"].asDict()) {
        const bool rotated = f["rotated"].asBool();
        // The plist gives the upright size. A rotated frame of 80 by 30 at (10, 20) covers x from
        // 10 to 40 and y from 20 to 100 in the texture.
        const Rect frame = rectFromString(f["frame"].asString());
        // The packed area is the frame size turned when rotated.
        const Rect packed =
            rotated ? Rect(frame.origin, {frame.size.height, frame.size.width}) : frame;
        if (!insideTexture(packed, texture)) {
            log("atlas \"%s\": frame \"%s\" skipped, its rectangle is outside the texture",
                plistName.c_str(), name.c_str());
            continue;
        }
        Size source = sizeFromString(f["sourceSize"].asString());
        // Written as a negated test so that a NaN size also falls back to the frame's own upright
        // size, along with zero and negative ones.
        if (!(source.width > 0 && source.height > 0))
            source = frame.size;
        const Vec2 offset = pointFromString(f["offset"].asString());
        SpriteFrame* made = SpriteFrame::create(texture, packed, rotated, offset, source);
        made->setOpaque(f["opaque"].asBool());
        // A name already in the map is replaced, so the atlas added last wins.
        frames_[name] = made;
    }
    return true;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (frame)
        frames_[name] = frame;
}

SpriteFrame* SpriteFrameCache::spriteFrameByName(const std::string& name) {
    auto it = frames_.find(name);
    if (it != frames_.end())
        return it->second.get();
    // A miss may only mean that an atlas is still pending, so all of them are finished and the
    // name is tried again. The pending list is empty by then, so the call recurses only once.
    if (!pending_.empty()) {
        finishAllPrefetched();
        return spriteFrameByName(name);
    }
    if (!reportedMissing_[name]) {
        reportedMissing_[name] = true;
        log("sprite frame \"%s\" not found", name.c_str());
    }
    return nullptr;
}

std::vector<std::string> SpriteFrameCache::frameNames() {
    finishAllPrefetched();
    std::vector<std::string> names;
    for (const auto& kv : frames_)
        names.push_back(kv.first);
    return names;
}

void SpriteFrameCache::removeAll() {
    // A texture callback that arrives after this finds no matching entry and does nothing.
    pending_.clear();
    frames_.clear();
    reportedMissing_.clear();
    placeholder_.reset();
}

SpriteFrame* SpriteFrameCache::placeholder() {
    if (!placeholder_) {
        placeholder_ = SpriteFrame::createWithTexture(TextureCache::getInstance()->placeholder());
    }
    return placeholder_.get();
}

}  // namespace engine
