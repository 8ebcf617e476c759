#include "engine/scene/Node.h"

#include <algorithm>
#include <cstdio>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/render/RenderQueue.h"
#include "engine/runtime/Scheduler.h"

namespace engine {

namespace {
// Shared across parents and only ever raised, so two children of equal z can be told apart by age.
std::uint64_t gArrivalCounter = 0;
}  // namespace

Node* Node::create() {
    return createAutoreleased<Node>();
}

Node::Node() {
    ++context_->liveNodes;
}

Node::~Node() {
    // A node with schedules or actions should have been cleaned up; make sure
    // nothing can call into it once it is gone.
    context_->scheduler->unscheduleAllForTarget(this);
    for (Node* child : children_) {
        child->parent_ = nullptr;
        child->release();
    }
    --context_->liveNodes;
}

// --- transform ---------------------------------------------------------------

void Node::setPosition(Vec2 p) {
    setTransformPart(position_, p);
}

void Node::setRotation(float degrees) {
    setTransformPart(rotation_, degrees);
}

void Node::setScale(float s) {
    scaleX_ = s;
    setTransformPart(scaleY_, s);
}

void Node::setScaleX(float s) {
    setTransformPart(scaleX_, s);
}

void Node::setScaleY(float s) {
    setTransformPart(scaleY_, s);
}

void Node::setAnchorPoint(Vec2 anchor) {
    setTransformPart(anchor_, anchor);
}

Vec2 Node::getAnchorPointInPoints() const {
    return {anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
}

void Node::setContentSize(Size size) {
    setTransformPart(contentSize_, size);
}

void Node::ignoreAnchorPointForPosition(bool ignore) {
    setTransformPart(ignoreAnchor_, ignore);
}

void Node::fillWindow() {
    ignoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(getContext().winSize);
}

const AffineTransform& Node::nodeToParentTransform() const {
    if (transformDirty_) {
        const Vec2 pivot = getAnchorPointInPoints();
        // The factors below apply from right to left: the pivot moves to the origin, then come
        // scale, rotation and placement. With content 100 by 40, a centred anchor, position (200,
        // 100) and scale 2, the corner (0, 0) goes to (-50, -20), then (-100, -40), then (100,
        // 60). Ignoring the anchor adds the pivot back, so an unscaled, unrotated node has that
        // corner on the position itself.
        const Vec2 origin = ignoreAnchor_ ? position_ + pivot : position_;
        // Clockwise degrees on screen are a negative angle with y up.
        transform_ = AffineTransform::translation(origin.x, origin.y) *
                     AffineTransform::rotation(-degreesToRadians(rotation_)) *
                     AffineTransform::scaling(scaleX_, scaleY_) *
                     AffineTransform::translation(-pivot.x, -pivot.y);
        transformDirty_ = false;
    }
    return transform_;
}

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    for (const Node* p = parent_; p; p = p->parent_)
        t = p->nodeToParentTransform() * t;
    return t;
}

AffineTransform Node::worldToNodeTransform() const {
    return nodeToWorldTransform().inverse();
}

Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const {
    return worldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const {
    return nodeToWorldTransform().apply(nodePoint);
}

Rect Node::boundingBox() const {
    return nodeToParentTransform().applyRect({0, 0, contentSize_.width, contentSize_.height});
}

// --- hierarchy ---------------------------------------------------------------

void Node::addChild(Node* child, int zOrder, int tag) {
    if (!child) {
        softAssert(false, "addChild: child is null");
        return;
    }
    if (child->parent_) {
        softAssert(false, "addChild: child already has a parent");
        return;
    }
    child->retain();
    child->tag_ = tag;
    // The link and the list entry are made before the handlers run, so onEnter already sees the
    // child in its tree.
    child->parent_ = this;
    insertChild(child, zOrder);
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::insertChild(Node* child, int zOrder) {
    child->zOrder_ = zOrder;
    child->arrival_ = ++gArrivalCounter;
    children_.push_back(child);
    childrenDirty_ = true;
}

void Node::reorderChild(Node* child, int zOrder) {
    if (!child || child->parent_ != this)
        return;
    child->zOrder_ = zOrder;
    // A new arrival number puts the child last among equals even if its z is unchanged: with A, B,
    // C all at 0, reordering A to 0 draws B, C, A.
    child->arrival_ = ++gArrivalCounter;
    childrenDirty_ = true;
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this)
        return;
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end())
        return;
    detachChild(child, cleanup);
    children_.erase(it);
    // This may destroy the child, so a caller that goes on using it needs its own reference.
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag))
        removeChild(child, cleanup);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_)
        parent_->removeChild(this, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // Detach first so that callbacks fired by onExit see a consistent tree.
    std::vector<Node*> old;
    old.swap(children_);
    for (Node* child : old) {
        detachChild(child, cleanup);
        child->release();
    }
}

void Node::detachChild(Node* child, bool cleanup) {
    if (running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup)
        child->cleanup();
    // Cleared last, so that the exit and cleanup handlers can still walk up to their ancestors.
    child->parent_ = nullptr;
}

Node* Node::getChildByTag(int tag) const {
    // Untagged children carry this value, and a search for it would return the first of them.
    if (tag == kInvalidTag)
        return nullptr;
    for (Node* child : children_) {
        if (child->tag_ == tag)
            return child;
    }
    return nullptr;
}

void Node::sortChildrenIfNeeded() {
    if (!childrenDirty_)
        return;
    // Insertion sort: stable, allocation-free, and children are nearly sorted.
    for (std::size_t i = 1; i < children_.size(); ++i) {
        Node* n = children_[i];
        std::size_t j = i;
        // Larger entries shift right until n fits. For z values 0, 0, -1 the last one moves past
        // both to the front; equal z falls back to arrival, the lower first.
        while (j > 0 && (children_[j - 1]->zOrder_ > n->zOrder_ ||
                         (children_[j - 1]->zOrder_ == n->zOrder_ &&
                          children_[j - 1]->arrival_ > n->arrival_))) {
            children_[j] = children_[j - 1];
            --j;
        }
        children_[j] = n;
    }
    childrenDirty_ = false;
}

// --- lifecycle ---------------------------------------------------------------

// Children are walked by index with a retain, because handlers may change the tree.
template <class F>
static void forEachChild(const std::vector<Node*>& children, F f) {
    // The size is read again on each pass, so the index stays inside a list that shrinks while f
    // runs.
    for (std::size_t i = 0; i < children.size(); ++i) {
        Node* child = children[i];
        child->retain();
        f(child);
        child->release();
    }
}

void Node::onEnter() {
    running_ = true;
    resumeSchedulerAndActions();
    forEachChild(children_, [](Node* c) { c->onEnter(); });
}

void Node::onEnterTransitionDidFinish() {
    forEachChild(children_, [](Node* c) { c->onEnterTransitionDidFinish(); });
}

void Node::onExitTransitionDidStart() {
    forEachChild(children_, [](Node* c) { c->onExitTransitionDidStart(); });
}

void Node::onExit() {
    // Pausing keeps the schedules and actions so that a later onEnter can resume them; cleanup is
    // what removes them.
    pauseSchedulerAndActions();
    running_ = false;
    forEachChild(children_, [](Node* c) { c->onExit(); });
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllSelectors();
    forEachChild(children_, [](Node* c) { c->cleanup(); });
}

// --- scheduling --------------------------------------------------------------

void Node::scheduleUpdateWithPriority(int priority) {
    context_->scheduler->scheduleUpdate(this, priority, !running_);
}

void Node::unscheduleUpdate() {
    context_->scheduler->unscheduleUpdate(this);
}

void Node::update(float) {}

void Node::scheduleCallback(CallbackKey k, std::function<void(float)> fn, float interval,
                            unsigned repeat, float delay) {
    // A callback scheduled before the node is entered is registered as paused and waits for
    // onEnter to resume it.
    context_->scheduler->schedule(this, k, std::move(fn), interval, repeat, delay, !running_);
}

void Node::unscheduleCallback(CallbackKey k) {
    context_->scheduler->unschedule(this, k);
}

bool Node::isCallbackScheduled(CallbackKey k) const {
    return context_->scheduler->isScheduled(this, k);
}

void Node::unscheduleAllSelectors() {
    context_->scheduler->unscheduleAllForTarget(this);
}

void Node::pauseSchedulerAndActions() {
    context_->scheduler->pauseTarget(this);
    context_->actionManager->pauseTarget(this);
}

void Node::resumeSchedulerAndActions() {
    context_->scheduler->resumeTarget(this);
    context_->actionManager->resumeTarget(this);
}

// --- actions -----------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action)
        return nullptr;
    context_->actionManager->addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() {
    context_->actionManager->removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    context_->actionManager->removeAction(action);
}

void Node::stopActionByTag(int tag) {
    context_->actionManager->removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return context_->actionManager->getActionByTag(tag, const_cast<Node*>(this));
}

std::size_t Node::numberOfRunningActions() const {
    return context_->actionManager->numberOfRunningActionsInTarget(const_cast<Node*>(this));
}

// --- drawing -----------------------------------------------------------------

void Node::visit(RenderQueue& queue, const AffineTransform& parentToWorld, float parentOpacity) {
    // Hiding a node skips its whole subtree, which is why Menu::isShown looks at the ancestors
    // too.
    if (!visible_)
        return;
    sortChildrenIfNeeded();
    const AffineTransform toWorld = parentToWorld * nodeToParentTransform();
    const float own = opacity_ / 255.0f;
    const float drawOpacity = parentOpacity * own;
    // With opacity 51 under a parent factor of 0.5, this node draws at 0.2 * 0.5 = 0.1. Its
    // children start from 0.1 when it cascades and from 0.5 otherwise.
    const float childOpacity = cascadeOpacity_ ? drawOpacity : parentOpacity;
    // Children with negative z are drawn below this node, the rest above it.
    std::size_t i = 0;
    // Relies on the sort above: negative z comes first, and the second loop carries on from the
    // same i.
    for (; i < children_.size() && children_[i]->zOrder_ < 0; ++i) {
        children_[i]->visit(queue, toWorld, childOpacity);
    }
    // Compared around draw alone, so a refusal is reported against the node that caused it and not
    // against one of its children.
    const std::size_t refusedBefore = queue.refusedItems();
    draw(queue, toWorld, drawOpacity);
    if (queue.refusedItems() != refusedBefore)
        reportFullQueue(queue);
    for (; i < children_.size(); ++i)
        children_[i]->visit(queue, toWorld, childOpacity);
}

void Node::reportFullQueue(RenderQueue& queue) const {
    char element[128];
    // A long class name is cut to fit the buffer. The position is the node's own, in its parent's
    // coordinates.
    std::snprintf(element, sizeof element, "%s (tag %d) at %.0f, %.0f", className(), tag_,
                  static_cast<double>(position_.x), static_cast<double>(position_.y));
    queue.reportFull(element);
}

void Node::draw(RenderQueue&, const AffineTransform&, float) {}

}  // namespace engine
