/*
 * Hands each Box2D contact callback to one shared dispatch, which finds the nodes and tests their
 * masks. During a world step the world is locked, so a handler that wants a body gone has to queue
 * it with HelloWorld::removeB2Body.
 */
#include "scene/MyContactListener.h"

#include "scene/BodyNode.h"

namespace {

// Calls fn on each node of the contact whose mask has the event's bit.
template <class Fn>
void dispatch(b2Contact* contact, int event, Fn fn) {
    for (b2Fixture* fixture : {contact->GetFixtureA(), contact->GetFixtureB()}) {
        BodyNode* node = BodyNode::fromBody(fixture->GetBody());
        if (node && (node->contactMask & event))
            fn(node);
    }
}

}  // namespace

void MyContactListener::BeginContact(b2Contact* contact) {
    dispatch(contact, BodyNode::kBeginContact, [&](BodyNode* n) { n->beginContact(contact); });
}

// DestroyBody also ends contacts that are still touching, so this can run from removeB2Bodies,
// outside a step, while the node is still linked to its body.
void MyContactListener::EndContact(b2Contact* contact) {
    dispatch(contact, BodyNode::kEndContact, [&](BodyNode* n) { n->endContact(contact); });
}

void MyContactListener::PreSolve(b2Contact* contact, const b2Manifold* oldManifold) {
    dispatch(contact, BodyNode::kPreSolveContact,
             [&](BodyNode* n) { n->preSolveContact(contact, oldManifold); });
}

void MyContactListener::PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) {
    dispatch(contact, BodyNode::kPostSolveContact,
             [&](BodyNode* n) { n->postSolveContact(contact, impulse); });
}
