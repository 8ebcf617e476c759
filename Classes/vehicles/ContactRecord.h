#pragma once

// The fixed list of contacts a vehicle part keeps. Records are never
// compacted: a free record is one whose otherFixture is null, so filled ones
// may sit anywhere in the array. Nothing here allocates, so every operation
// is safe inside the physics callbacks.

#include <array>
#include <cstdint>

#include <box2d/box2d.h>

/// One current contact of a body.
struct ContactRecord {
    /// The other body's fixture; null marks a free record.
    b2Fixture* otherFixture = nullptr;
    /// Unit normal in world space, pointing from the other body towards this
    /// one; zero for a sensor.
    b2Vec2 normal{0.0f, 0.0f};
    /// Set to (0, 0) when filled.
    b2Vec2 point{0.0f, 0.0f};
    /// Set to 1 when filled.
    int32_t active = 0;
};

/// 128 contact records and the number of filled ones.
struct ContactList {
    static constexpr int kCapacity = 128;

    std::array<ContactRecord, kCapacity> contacts{};
    int32_t contactCount = 0;

    /// Fills the lowest free record; false (and nothing recorded) when all are filled.
    bool addContact(b2Fixture* other, b2Vec2 normal);
    /// Frees the first record of other; false when there is none.
    bool removeContact(const b2Fixture* other);
    /// The first record of other, or null.
    ContactRecord* findContact(const b2Fixture* other);

    /// Calls fn(record) on each filled record, lowest index first, until
    /// contactCount of them have been seen or fn returns true.
    template <class Fn>
    void forEachContact(Fn fn) const {
        int32_t seen = 0;
        for (const ContactRecord& r : contacts) {
            if (seen >= contactCount)
                return;
            if (!r.otherFixture)
                continue;
            ++seen;
            if (fn(r))
                return;
        }
    }

    /// Records contact for body: the other fixture and the manifold normal
    /// turned to point at body. False when the list is full.
    bool recordContact(b2Contact* contact, const b2Body* body);
    /// Forgets one record of the contact's other fixture.
    void forgetContact(b2Contact* contact, const b2Body* body);
};

/// The fixture of contact that does not belong to body.
b2Fixture* otherFixtureOf(b2Contact* contact, const b2Body* body);
/// The contact's world normal turned to point from the other body towards
/// body; zero for a contact without manifold points (a sensor's).
b2Vec2 normalTowards(b2Contact* contact, const b2Body* body);
