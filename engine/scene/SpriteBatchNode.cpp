/*
 * Makes a parent node bound to one texture and lets in only sprites that show that texture or the
 * placeholder. The check happens once, in addChild, against the texture the sprite has at that
 * moment; drawing is left to the children.
 */
#include "engine/scene/SpriteBatchNode.h"

#include "engine/base/Log.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Sprite.h"

namespace engine {

SpriteBatchNode* SpriteBatchNode::create(const std::string& textureFile) {
    Texture* texture = TextureCache::getInstance()->addImage(textureFile);
    return createWithTexture(texture ? texture : TextureCache::getInstance()->placeholder());
}

SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture* texture) {
    if (!texture) {
        log("SpriteBatchNode: made without a texture; it takes placeholder sprites only");
        texture = TextureCache::getInstance()->placeholder();
    }
    // Sets the texture before the batch is handed out, because addChild reads it without a null
    // check when it logs a refusal.
    auto* batch = new SpriteBatchNode();
    batch->texture_ = texture;
    batch->autorelease();
    return batch;
}

void SpriteBatchNode::addChild(Node* child, int zOrder, int tag) {
    // The cast yields null for a null child or another kind of node, and both are refused below.
    auto* sprite = dynamic_cast<Sprite*>(child);
    const Texture* placeholder = TextureCache::getInstance()->placeholder();
    // A placeholder sprite (missing art) is let in: it costs one more call, not a crash.
    if (!sprite ||
        (sprite->getTexture() != texture_.get() && sprite->getTexture() != placeholder)) {
        log("SpriteBatchNode: child refused, it is not a sprite of the batch's texture \"%s\"",
            texture_->sourcePath().c_str());
        return;
    }
    Node::addChild(child, zOrder, tag);
}

}  // namespace engine
