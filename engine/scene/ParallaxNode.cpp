/*
 * Pairs each accepted child with an entry in entries_. Adding a child places it at once, while
 * visit places all entries again only when the summed position differs from the last one, and does
 * so before Node draws. Entries hold bare pointers, so both removal methods drop them before Node
 * lets go of the children.
 */
#include "engine/scene/ParallaxNode.h"

#include <algorithm>

namespace engine {

ParallaxNode* ParallaxNode::create() {
    return createAutoreleased<ParallaxNode>();
}

void ParallaxNode::addChild(Node* child, int zOrder, Vec2 ratio, Vec2 offset) {
    if (!child || child->getParent()) {
        Node::addChild(child, zOrder, child ? child->getTag() : kInvalidTag);  // logs why
        return;
    }
    Node::addChild(child, zOrder, child->getTag());
    entries_.push_back({child, ratio, offset});
    place(entries_.back(), absolutePosition());
}

void ParallaxNode::addChild(Node* child, int zOrder, int tag) {
    // The tag goes on first because the other overload hands child->getTag() to Node.
    if (child && !child->getParent())
        child->setTag(tag);
    addChild(child, zOrder, {1, 1}, child ? child->getPosition() : Vec2());
}

void ParallaxNode::removeChild(Node* child, bool cleanup) {
    std::erase_if(entries_, [child](const Entry& e) { return e.child == child; });
    Node::removeChild(child, cleanup);
}

void ParallaxNode::removeAllChildrenWithCleanup(bool cleanup) {
    entries_.clear();
    Node::removeAllChildrenWithCleanup(cleanup);
}

Vec2 ParallaxNode::absolutePosition() const {
    Vec2 sum = getPosition();
    for (const Node* n = getParent(); n; n = n->getParent())
        sum += n->getPosition();
    return sum;
}

void ParallaxNode::place(const Entry& e, Vec2 p) const {
    // With offset 10, ratio 0.3 and p 100 the child goes to 10 - 0.7 * 100 = -60, which this
    // node's own 100 brings to 40.
    e.child->setPosition(e.offset.x + (e.ratio.x - 1) * p.x, e.offset.y + (e.ratio.y - 1) * p.y);
}

void ParallaxNode::visit(RenderQueue& queue, const AffineTransform& parentToWorld,
                         float parentOpacity) {
    const Vec2 p = absolutePosition();
    if (!placed_ || p != lastPosition_) {
        for (const Entry& e : entries_)
            place(e, p);
        lastPosition_ = p;
        placed_ = true;
    }
    Node::visit(queue, parentToWorld, parentOpacity);
}

}  // namespace engine
