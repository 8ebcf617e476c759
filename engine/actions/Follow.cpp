#include "engine/actions/Follow.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {

// The layer offset along one axis that keeps the view [-offset, -offset + view]
// inside [min, max], or centres the boundary when it is the smaller.
float clampAxis(float offset, float min, float max, float view) {
    const float lo = view - max;
    const float hi = -min;
    if (lo > hi)
        return (lo + hi) / 2;
    return std::clamp(offset, lo, hi);
}

}  // namespace

Follow* Follow::create(Node* followed, Rect boundary) {
    return createAutoreleased<Follow>(followed, boundary);
}

Follow::~Follow() = default;

bool Follow::init(Node* followed, Rect boundary) {
    followed_ = followed;
    boundary_ = boundary;
    bounded_ = boundary.size.width > 0 && boundary.size.height > 0;
    if (!followed) {
        log("Follow: needs a node to follow; it ends at once");
        return true;
    }
    view_ = followed->getContext().winSize;
    return true;
}

void Follow::step(float) {
    if (!followed_)
        return;
    Vec2 offset = Vec2(view_.width / 2, view_.height / 2) - followed_->getPosition();
    if (bounded_) {
        offset.x = clampAxis(offset.x, boundary_.minX(), boundary_.maxX(), view_.width);
        offset.y = clampAxis(offset.y, boundary_.minY(), boundary_.maxY(), view_.height);
    }
    target_->setPosition(offset);
}

bool Follow::isDone() const {
    return !followed_ || !followed_->isRunning();
}

}  // namespace engine
