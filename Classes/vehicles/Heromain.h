#pragma once

// The base of everything the player steers: a body node with a list of its
// body's current contacts, a link to the control pad it polls every frame,
// and the control operations the pad's buttons turn into. At this level the
// operations do nothing; the vehicles give them their meaning.

#include <box2d/box2d.h>

#include "engine/base/Geometry.h"
#include "scene/BodyNode.h"
#include "scene/RunStatus.h"
#include "vehicles/ContactRecord.h"

class JoystickCar;

class Heromain : public BodyNode, public ContactList {
  public:
    /// Update priority of the per-frame step (after the game layer's 2).
    static constexpr int kUpdatePriority = 10;
    /// The game layer's phase in which the pad is obeyed.
    static constexpr RunPhase kRunningPhase = RunPhase::Running;

    /// Autoreleased; null when initialisation fails.
    static Heromain* actionWithBody(b2Body* body, HelloWorld* game);

    /// Contact events begin, end and pre-solve; removes the body's fixtures
    /// for the subclass to build its own; becomes the layer's vehicle.
    bool initWithBody(b2Body* body, HelloWorld* game) override;
    void beginContact(b2Contact* contact) override;
    void endContact(b2Contact* contact) override;
    /// Lets the body pass up through a Ground from below; otherwise refreshes
    /// the record's normal.
    void preSolveContact(b2Contact* contact, const b2Manifold* oldManifold) override;
    const char* className() const override { return "Heromain"; }

    virtual void jump() {}
    virtual void spin() {}
    /// v: the pad velocity (x −1 while Forward is held).
    virtual void move1(engine::Vec2 v) { (void)v; }
    /// Reverse drive. Nothing calls it (the pad has no reverse); a no-op here.
    virtual void move2(engine::Vec2 v) { (void)v; }
    /// Lets go of a held joint. Nothing calls it; a no-op here.
    virtual void netdrop() {}
    virtual void stop() {}
    virtual void moverelease() {}
    virtual void move1undo() {}
    /// Nothing calls it; a no-op here.
    virtual void move2undo() {}
    virtual void jumpundo() {}
    virtual void spinundo() {}
    virtual void stopundo() {}
    /// Silences the engine's running note: the run is paused, over or left.
    virtual void quietEngine() {}

    /// Turns the pad's buttons into control operations. Without a pad (a
    /// vehicle from the level file) it does nothing.
    void readJoystick();
    /// Has the ball and fruit pickups this body touches run their touch.
    void updateCollisions();
    /// The pad to poll; not owned.
    void setJoystick(JoystickCar* pad) { joystick = pad; }
    JoystickCar* getJoystick() const { return joystick; }
    /// Blinks ten times in 1.5 s. Nothing calls it.
    void blinkHero();
    /// The end of blinkHero's blink, so nothing reaches it either; a no-op.
    void stopBlinking(engine::Node*) {}
    /// Moves the body to p (design points) with angle 0. Only the tests call it.
    void teleportTo(engine::Vec2 p);
    /// Nothing calls fire, onGameOver or updateFrames; each is a no-op.
    void fire() {}
    void onGameOver(bool) {}
    void updateFrames(engine::Vec2) {}

    /// Reads the pad and runs the pickups while the layer is running.
    void update(float dt) override;

  protected:
    /// The text reported when Box2D hands over a contact of a body with itself.
    const char* box2dBugMessage = "Hero: Box2d bug";

    /// beginContact's checks and recording, shared with the vehicles.
    void recordOwnContact(b2Contact* contact);
    /// The run's phase and conditions the vehicle obeys.
    const RunStatus& runStatus() const;

  private:
    JoystickCar* joystick = nullptr;
};
