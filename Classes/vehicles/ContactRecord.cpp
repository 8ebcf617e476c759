#include "vehicles/ContactRecord.h"

bool ContactList::addContact(b2Fixture* other, b2Vec2 normal) {
    for (ContactRecord& r : contacts) {
        if (r.otherFixture)
            continue;
        r.otherFixture = other;
        r.normal = normal;
        r.point.SetZero();
        r.active = 1;
        ++contactCount;
        return true;
    }
    return false;
}

bool ContactList::removeContact(const b2Fixture* other) {
    ContactRecord* r = findContact(other);
    if (!r)
        return false;
    r->otherFixture = nullptr;
    --contactCount;
    return true;
}

ContactRecord* ContactList::findContact(const b2Fixture* other) {
    // Null would match a free record.
    if (!other)
        return nullptr;
    for (ContactRecord& r : contacts) {
        if (r.otherFixture == other)
            return &r;
    }
    return nullptr;
}

bool ContactList::recordContact(b2Contact* contact, const b2Body* body) {
    return addContact(otherFixtureOf(contact, body), normalTowards(contact, body));
}

void ContactList::forgetContact(b2Contact* contact, const b2Body* body) {
    removeContact(otherFixtureOf(contact, body));
}

b2Fixture* otherFixtureOf(b2Contact* contact, const b2Body* body) {
    return contact->GetFixtureA()->GetBody() == body ? contact->GetFixtureB()
                                                     : contact->GetFixtureA();
}

b2Vec2 normalTowards(b2Contact* contact, const b2Body* body) {
    // A sensor contact has no manifold points, and Box2D then leaves the
    // world manifold's normal unset: whatever the stack held would read as
    // ground under a wheel passing through a pickup.
    if (contact->GetManifold()->pointCount == 0)
        return b2Vec2_zero;
    b2WorldManifold manifold;
    contact->GetWorldManifold(&manifold);
    // Box2D's normal points from A to B.
    return otherFixtureOf(contact, body) == contact->GetFixtureA() ? manifold.normal
                                                                   : -manifold.normal;
}
