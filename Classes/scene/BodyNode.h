#pragma once

#include <cstdint>

#include <box2d/box2d.h>

#include "engine/scene/Sprite.h"
#include "scene/WorldUnits.h"

class HelloWorld;
class PickupRun;
class VehicleRun;

/// A sprite tied to one Box2D body and to the game layer. The body's user data
/// points back at the node; the layer moves the sprite with the body, destroys
/// the body and the node together, and forwards contact events to it.
class BodyNode : public engine::Sprite {
  public:
    /// Contact events a node asks for, as bits of `contactMask`.
    enum ContactEvent : int {
        kBeginContact = 1,
        kEndContact = 2,
        kPreSolveContact = 4,
        kPostSolveContact = 8,
    };
    /// Which batch of the game layer the node goes into (`parentKind`).
    enum ParentKind : int { kSceneBatch = 0, kPlatformBatch = 1, kNoBatch = 2 };
    /// Bit of `followsBody`: the layer copies the body's position and rotation.
    static constexpr int kFollowsBody = 1;

    /// A plain node for body; autoreleased, never null (a null body, a fault
    /// in the caller, is soft-asserted and gives a node without a body).
    static BodyNode* actionWithBody(b2Body* body, HelloWorld* game);

    /// The node of body (its user data), or null.
    static BodyNode* fromBody(b2Body* body);
    /// Destroys every fixture of body; subclasses replace the reader's fixtures.
    static void destroyAllFixturesFromBody(b2Body* body);

    /// Base set-up: empty sprite, no contact events, no batch, follows the body,
    /// placed at the body's position (metres × 40 = pixels).
    virtual bool initWithBody(b2Body* body, HelloWorld* game);
    virtual void beginContact(b2Contact* contact);
    virtual void endContact(b2Contact* contact);
    virtual void preSolveContact(b2Contact* contact, const b2Manifold* oldManifold);
    virtual void postSolveContact(b2Contact* contact, const b2ContactImpulse* impulse);

    /// Which vehicle part is touching: the plain vehicle or a rig's chassis.
    enum class Toucher { Heromain, Rig };
    /// A vehicle part found this node in its contact list. Level objects that
    /// react queue their touch as an action (on runner, or their own), so it
    /// runs after the physics step; other nodes ignore it.
    virtual void touchedBy(engine::Node* /*runner*/, Toucher /*who*/) {}

    const char* className() const override { return "BodyNode"; }

    /// Null once the layer has destroyed the body.
    b2Body* body = nullptr;
    int contactMask = 0;
    int parentKind = kNoBatch;
    int followsBody = kFollowsBody;
    /// The bits of the body's turn (sine, cosine) the node's rotation was
    /// last worked out from, and that rotation: a body at rest, as the ground
    /// is, is not worked out again.
    std::uint32_t turnSine = 0, turnCosine = 0;
    float turnDegrees = 0;
    /// Not owned.
    HelloWorld* game = nullptr;
    /// The game layer as a pickup and as a vehicle see it; null without one.
    PickupRun* pickupRun() const;
    VehicleRun* vehicleRun() const;

  protected:
    /// initWithBody, then the atlas frame it shows and the batch that frame is in.
    bool initWithPicture(b2Body* body, HelloWorld* game, const char* frameName, ParentKind batch);
    /// The body's fixtures replaced by one of shape, density 1 and no restitution.
    void replaceFixtures(const b2Shape& shape, float friction, bool sensor);

    /// Unlinks the body from a node that goes away before it, so nothing
    /// reaches a freed node through the body's user data.
    ~BodyNode() override;

    /// Runs initWithBody on a new T and autoreleases it.
    template <class T, class... Args>
    static T* createWithBody(b2Body* body, HelloWorld* game, Args... args) {
        return engine::createInitialized<T>(
            [&](T& node) { return node.initWithBody(body, game, args...); });
    }
};

/// The actionWithBody factory of a body node class Self made over Base: a named
/// vehicle, wheel or pickup over its row.
template <class Self, class Base>
class NamedBodyNode : public Base {
  public:
    /// The node for body and the game layer, autoreleased.
    static Self* actionWithBody(b2Body* body, HelloWorld* game) {
        return BodyNode::createWithBody<Self>(body, game);
    }

  protected:
    using Base::Base;
};
