// Which pickups a vehicle part collects. The touches run through the action
// system, after the physics step, never inside a contact callback; the
// pickups themselves see to acting once and to who may collect them.

#include "vehicles/Heromain.h"
#include "vehicles/VehicleRig.h"

namespace {

void touchAll(Heromain& part, BodyNode::Toucher who) {
    part.forEachContact([&part, who](const ContactRecord& r) {
        if (BodyNode* node = BodyNode::fromBody(r.otherFixture->GetBody()))
            node->touchedBy(&part, who);
        return false;
    });
}

}  // namespace

void Heromain::updateCollisions() {
    touchAll(*this, Toucher::Heromain);
}

void VehicleRig::updateCollisions() {
    touchAll(*this, Toucher::Rig);
}
