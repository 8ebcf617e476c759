#pragma once

// The scene-graph node: a transform (position, rotation, scale, anchor), a
// z-order, a tag, visibility, colour and opacity, and children drawn in
// (z, insertion) order. A parent holds one reference on each child. A node
// schedules, runs actions and takes input on the engine context that was
// current when it was made.

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/EngineContext.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class Action;
class RenderQueue;

class Node : public Ref {
  public:
    static constexpr int kInvalidTag = -1;
    static constexpr unsigned kRepeatForever = 0xfffffffeu;

    static Node* create();
    virtual bool init() { return true; }

    // --- transform -------------------------------------------------------
    void setPosition(Vec2 p);
    void setPosition(float x, float y) { setPosition({x, y}); }
    Vec2 getPosition() const { return position_; }
    void setPositionX(float x) { setPosition({x, position_.y}); }
    void setPositionY(float y) { setPosition({position_.x, y}); }
    /// Degrees, clockwise.
    void setRotation(float degrees);
    float getRotation() const { return rotation_; }
    void setScale(float s);
    void setScaleX(float s);
    void setScaleY(float s);
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    /// Normalised anchor: (0,0) bottom left, (1,1) top right of the content.
    void setAnchorPoint(Vec2 anchor);
    Vec2 getAnchorPoint() const { return anchor_; }
    Vec2 getAnchorPointInPoints() const;
    virtual void setContentSize(Size size);
    Size getContentSize() const { return contentSize_; }
    /// When set, the position places the node's origin rather than its anchor
    /// (scenes and layers); rotation and scale still pivot on the anchor.
    void ignoreAnchorPointForPosition(bool ignore);

    const AffineTransform& nodeToParentTransform() const;
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const;
    Vec2 convertToNodeSpace(Vec2 worldPoint) const;
    Vec2 convertToWorldSpace(Vec2 nodePoint) const;
    /// The content rectangle in the parent's coordinates.
    Rect boundingBox() const;

    // --- appearance ------------------------------------------------------
    void setVisible(bool visible) { visible_ = visible; }
    bool isVisible() const { return visible_; }
    virtual void setColor(Color3B color) { color_ = color; }
    Color3B getColor() const { return color_; }
    virtual void setOpacity(std::uint8_t opacity) { opacity_ = opacity; }
    std::uint8_t getOpacity() const { return opacity_; }
    /// Children take this node's opacity as a factor of their own when drawn.
    void setCascadeOpacity(bool cascade) { cascadeOpacity_ = cascade; }
    bool isCascadeOpacity() const { return cascadeOpacity_; }

    // --- hierarchy -------------------------------------------------------
    virtual void addChild(Node* child, int zOrder, int tag);
    /// These two read the child's tag (and z) only once it is known not to be
    /// null; the three-argument form refuses a null child.
    void addChild(Node* child, int zOrder) {
        addChild(child, zOrder, child ? child->getTag() : kInvalidTag);
    }
    void addChild(Node* child) {
        addChild(child, child ? child->getLocalZOrder() : 0, child ? child->getTag() : kInvalidTag);
    }
    /// cleanup stops the child's actions and schedules.
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeFromParentAndCleanup(bool cleanup = true);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    virtual void removeAllChildrenWithCleanup(bool cleanup = true);
    Node* getChildByTag(int tag) const;
    /// The first child (in insertion order) that is a T, or null.
    template <class T>
    T* getChildOfType() const {
        for (Node* child : children_) {
            if (auto* t = dynamic_cast<T*>(child))
                return t;
        }
        return nullptr;
    }
    /// The children (in insertion order) that are Ts.
    template <class T>
    std::vector<T*> getChildrenOfType() const {
        std::vector<T*> found;
        for (Node* child : children_) {
            if (auto* t = dynamic_cast<T*>(child))
                found.push_back(t);
        }
        return found;
    }
    const std::vector<Node*>& getChildren() const { return children_; }
    std::size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    void reorderChild(Node* child, int zOrder);
    int getLocalZOrder() const { return zOrder_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }

    // --- lifecycle -------------------------------------------------------
    virtual void onEnter();
    /// The scene has been entered and any transition into it has finished.
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    /// Stops actions and schedules of this node and its children.
    virtual void cleanup();
    bool isRunning() const { return running_; }

    // --- scheduling ------------------------------------------------------
    /// Calls update(dt) every frame; lower priorities run first.
    void scheduleUpdateWithPriority(int priority);
    void scheduleUpdate() { scheduleUpdateWithPriority(0); }
    void unscheduleUpdate();
    virtual void update(float dt);
    /// Calls fn every interval seconds (0: every frame), repeat + 1 times in all
    /// (kRepeatForever: until unscheduled), after delay seconds.
    template <class T>
    void schedule(void (T::*fn)(float), float interval = 0, unsigned repeat = kRepeatForever,
                  float delay = 0) {
        scheduleCallback(
            key(fn), [this, fn](float dt) { (static_cast<T*>(this)->*fn)(dt); }, interval, repeat,
            delay);
    }
    template <class T>
    void scheduleOnce(void (T::*fn)(float), float delay) {
        schedule(fn, 0, 0, delay);
    }
    template <class T>
    void unschedule(void (T::*fn)(float)) {
        unscheduleCallback(key(fn));
    }
    template <class T>
    bool isScheduled(void (T::*fn)(float)) const {
        return isCallbackScheduled(key(fn));
    }
    void unscheduleAllSelectors();
    void pauseSchedulerAndActions();
    void resumeSchedulerAndActions();

    // --- actions ---------------------------------------------------------
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    std::size_t numberOfRunningActions() const;

    // --- drawing ---------------------------------------------------------
    /// Draws this node and its children into the queue.
    virtual void visit(RenderQueue& queue, const AffineTransform& parentToWorld,
                       float parentOpacity);
    /// Draws this node alone; toWorld maps its local points to design points.
    virtual void draw(RenderQueue& queue, const AffineTransform& toWorld, float opacity);

    /// Short name of the concrete class for logs and summaries.
    virtual const char* className() const { return "Node"; }

    /// The context the node was made under.
    EngineContext& getContext() const { return *context_; }

    Node();

  protected:
    ~Node() override;

    using CallbackKey = std::uint64_t;
    template <class F>
    static CallbackKey key(F fn) {
        static_assert(sizeof(F) <= 16, "member function pointer of unexpected size");
        // Member function pointers are compared by their bytes; a per-node
        // table keys interval callbacks by them.
        std::uint64_t words[2] = {0, 0};
        std::memcpy(words, &fn, sizeof(F));
        return words[0] * 0x9E3779B97F4A7C15ull ^ words[1];
    }
    void scheduleCallback(CallbackKey k, std::function<void(float)> fn, float interval,
                          unsigned repeat, float delay);
    void unscheduleCallback(CallbackKey k);
    bool isCallbackScheduled(CallbackKey k) const;

    void sortChildrenIfNeeded();
    /// Makes the node the size of the window, placed by its origin: the base
    /// of layers and scenes.
    void fillWindow();
    /// Sets one part of the transform and marks it for recomputing.
    template <class T>
    void setTransformPart(T& part, T value) {
        part = value;
        transformDirty_ = true;
    }

  private:
    void insertChild(Node* child, int zOrder);
    /// Takes child out of the running tree and from this parent; the caller
    /// still holds it in its list or a copy, and releases it.
    void detachChild(Node* child, bool cleanup);
    void reportFullQueue(RenderQueue& queue) const;

    EngineContext* context_ = &EngineContext::current();

    Vec2 position_;
    float rotation_ = 0;
    float scaleX_ = 1, scaleY_ = 1;
    Vec2 anchor_;
    Size contentSize_;
    bool ignoreAnchor_ = false;
    mutable AffineTransform transform_;
    mutable bool transformDirty_ = true;

    bool visible_ = true;
    Color3B color_ = colors::kWhite;
    std::uint8_t opacity_ = 255;
    bool cascadeOpacity_ = false;

    Node* parent_ = nullptr;
    std::vector<Node*> children_;
    bool childrenDirty_ = false;
    int zOrder_ = 0;
    int tag_ = kInvalidTag;
    std::uint64_t arrival_ = 0;
    bool running_ = false;
    bool updateScheduled_ = false;
};

}  // namespace engine
