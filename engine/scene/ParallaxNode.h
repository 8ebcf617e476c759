#pragma once

// Children that scroll at their own fraction of the view's movement. Let P be
// the sum of the positions of this node and all its ancestors (how far the
// view has moved it). Each child with ratio r and offset o is kept at
//     o + (r - 1) * P
// in this node's coordinates, so that its origin sits at o + r * P on screen
// (for unscaled, unrotated ancestors): a child with ratio 0.3 moves 0.3 times
// as fast as its parent layer, one with ratio 1 moves with it.

#include <vector>

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

namespace engine {

class ParallaxNode : public Node {
  public:
    static ParallaxNode* create();
    const char* className() const override { return "ParallaxNode"; }

    /// Adds child at z with its ratio and offset, placed at once.
    void addChild(Node* child, int zOrder, Vec2 ratio, Vec2 offset);
    /// A child added the plain way scrolls with this node (ratio 1), its
    /// current position kept as its offset.
    void addChild(Node* child, int zOrder, int tag) override;
    using Node::addChild;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup = true) override;

    /// Places the children when P has changed since they were last placed, then
    /// draws as any node does.
    void visit(RenderQueue& queue, const AffineTransform& parentToWorld,
               float parentOpacity) override;

  private:
    struct Entry {
        Node* child;  // held by the node as its child
        Vec2 ratio;
        Vec2 offset;
    };

    Vec2 absolutePosition() const;
    void place(const Entry& entry, Vec2 absolute) const;

    std::vector<Entry> entries_;
    Vec2 lastPosition_;
    bool placed_ = false;
};

}  // namespace engine
