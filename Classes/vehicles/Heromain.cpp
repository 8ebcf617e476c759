/*
 * Connects a steered body to the physics callbacks and the pad. Begin and end contact events fill
 * and empty the inherited contact list, and pre-solve keeps the normals of ground contacts
 * current. Once per frame, while the run is in its running phase, update first turns the pad's
 * buttons into virtual control calls and then handles the pickups being touched.
 */
#include "vehicles/Heromain.h"

#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "level/Ground.h"
#include "vehicles/JoystickCar.h"
#include "vehicles/VehicleRun.h"

Heromain* Heromain::actionWithBody(b2Body* body, HelloWorld* game) {
    return createWithBody<Heromain>(body, game);
}

bool Heromain::initWithBody(b2Body* body, HelloWorld* game) {
    if (!BodyNode::initWithBody(body, game))
        return false;
    contactMask = kBeginContact | kEndContact | kPreSolveContact;
    parentKind = kSceneBatch;
    destroyAllFixturesFromBody(body);
    contactCount = 0;
    vehicleRun()->setHero(this);
    scheduleUpdateWithPriority(kUpdatePriority);
    return true;
}

void Heromain::beginContact(b2Contact* contact) {
    recordOwnContact(contact);
}

void Heromain::recordOwnContact(b2Contact* contact) {
    engine::softAssert(contact->GetFixtureA() != contact->GetFixtureB(), box2dBugMessage);
    engine::softAssert(contact->GetFixtureA()->GetBody() != contact->GetFixtureB()->GetBody(),
                       box2dBugMessage);
    if (!recordContact(contact, body))
        engine::softAssert(false, "Quorlith: Can't find an empty place in the contacts");
}

void Heromain::endContact(b2Contact* contact) {
    forgetContact(contact, body);
}

void Heromain::preSolveContact(b2Contact* contact, const b2Manifold*) {
    b2Fixture* a = contact->GetFixtureA();
    b2Fixture* b = contact->GetFixtureB();
    engine::softAssert(a != b, "preSolveContact: BOX2D bug");
    engine::softAssert(a->GetBody() != b->GetBody(), "preSolveContact: BOX2D bug");
    // Either fixture may be the ground's, since Box2D's A and B follow no rule about which body is
    // which.
    const bool touchesGround = dynamic_cast<Ground*>(BodyNode::fromBody(a->GetBody())) ||
                               dynamic_cast<Ground*>(BodyNode::fromBody(b->GetBody()));
    if (!touchesGround)
        return;
    const b2Vec2 m = normalTowards(contact, body);
    // Ground above the body: let it pass up through from below.
    if (m.y < 0) {
        // Box2D enables the contact again on the next step, so this is repeated for as long as the
        // body is passing through.
        contact->SetEnabled(false);
        return;
    }
    // The normal stored when the contact began goes out of date as the body moves over uneven
    // ground.
    if (ContactRecord* r = findContact(otherFixtureOf(contact, body)))
        r->normal = m;
}

void Heromain::readJoystick() {
    if (!joystick)
        return;
    const engine::Vec2 v = joystick->getCurrentNormalizedVelocity();
    // Every button runs its operation or its undo in each frame, not just when it changes, so
    // overrides must cope with being called repeatedly.
    joystick->isButtonPressed(JoystickCar::kForward) ? move1(v) : move1undo();
    joystick->isButtonPressed(JoystickCar::kStop) ? stop() : stopundo();
    joystick->isButtonPressed(JoystickCar::kSpin) ? spin() : spinundo();
    joystick->isButtonPressed(JoystickCar::kJump) ? jump() : jumpundo();
    // Forward is up here, so moverelease comes after move1undo in the same frame, once the other
    // buttons have been handled.
    if (v.x == 0)
        moverelease();
}

void Heromain::update(float) {
    // Outside the running phase the undo operations are skipped too, so nothing here releases what
    // the last running frame applied.
    if (runStatus().phase != kRunningPhase)
        return;
    readJoystick();
    updateCollisions();
}

const RunStatus& Heromain::runStatus() const {
    return vehicleRun()->runStatus();
}

void Heromain::blinkHero() {
    runAction(engine::Sequence::create({engine::Blink::create(1.5f, 10),
                                        engine::CallFuncN::create(this, &Heromain::stopBlinking)}));
}

void Heromain::teleportTo(engine::Vec2 p) {
    if (body)
        body->SetTransform(b2Vec2(p.x / kPixelsPerMetre, p.y / kPixelsPerMetre), 0.0f);
}
