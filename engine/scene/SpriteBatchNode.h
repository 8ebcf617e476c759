#pragma once

#include <string>

#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

namespace engine {

/// A parent for sprites that share one texture. The draw queue joins their
/// quads into one draw call; the batch only checks the rule. A missing texture
/// (logged) makes a batch of the placeholder texture.
class SpriteBatchNode : public Node {
  public:
    static SpriteBatchNode* create(const std::string& textureFile);
    static SpriteBatchNode* createWithTexture(Texture* texture);
    bool init() override { return true; }
    const char* className() const override { return "SpriteBatchNode"; }

    Texture* getTexture() const { return texture_.get(); }
    /// Children must be sprites of the batch's texture; others are refused with
    /// a log line.
    void addChild(Node* child, int zOrder, int tag) override;
    using Node::addChild;

  private:
    SpriteBatchNode() = default;
    RefPtr<Texture> texture_;
};

}  // namespace engine
