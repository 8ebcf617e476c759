// Which pickups a vehicle part collects. The touches run through the action
// system, after the physics step, never inside a contact callback; the
// pickups themselves see to acting once.

#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "level/Fruit.h"
#include "level/Gas.h"
#include "level/Tyre.h"
#include "level/Water.h"
#include "level/circle.h"
#include "scene/HelloWorld.h"
#include "vehicles/Heromain.h"
#include "vehicles/VehicleRig.h"

namespace {

BodyNode* nodeOf(const ContactRecord& r) {
    return BodyNode::fromBody(r.otherFixture->GetBody());
}

// The ball is touched from its own actions, so it stays in charge of when.
void touchBall(circle* ball) {
    ball->runAction(engine::Sequence::create(
        {engine::DelayTime::create(0), engine::CallFunc::create(ball, &circle::touchedByHero)}));
}

// Runs pickup's touch from an action on runner; the action keeps the pickup
// alive until it has run.
template <class T>
void touchFrom(engine::Node* runner, T* pickup) {
    runner->runAction(engine::CallFunc::create(pickup, &T::touchedByHero));
}

}  // namespace

void Heromain::updateCollisions() {
    forEachContact([this](const ContactRecord& r) {
        BodyNode* node = nodeOf(r);
        if (auto* ball = dynamic_cast<circle*>(node))
            touchBall(ball);
        else if (auto* fruit = dynamic_cast<Fruit*>(node))
            touchFrom(this, fruit);
        return false;
    });
}

void VehicleRig::updateCollisions() {
    forEachContact([this](const ContactRecord& r) {
        BodyNode* node = nodeOf(r);
        if (auto* ball = dynamic_cast<circle*>(node))
            touchBall(ball);
        else if (auto* gas = dynamic_cast<Gas*>(node))
            touchFrom(this, gas);
        else if (auto* tyre = dynamic_cast<Tyre*>(node))
            touchFrom(this, tyre);
        else if (auto* water = dynamic_cast<Water*>(node))
            touchFrom(this, water);
        return false;
    });
}
