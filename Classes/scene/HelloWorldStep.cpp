#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include <box2d/box2d.h>

#include "engine/base/Log.h"
#include "scene/BodyNode.h"
#include "scene/HelloWorld.h"
#include "scene/WorldUnits.h"

namespace {
// Pixels between the vehicle and the left edge of the screen.
constexpr float kCameraLead = 100.0f;
// A view that follows the vehicle up keeps its centre at most this high on
// the 320-pixel screen, under the HUD's top bar.
constexpr float kCameraCeiling = 190.0f;
}  // namespace

// One step of a run. The director runs the steps that have come due in a frame
// (1/60 s each, at most four, FixedStep), and each step is, in this order:
//   the scheduler's updates by priority: the backgrounds (0), the HUD's gauges
//   (1), this layer (2: world step, removals, sprites, camera, ground, meters
//   and the slow-vehicle latch), the ghost (3), the run's tape (9: the pad's
//   buttons recorded, or played from a recording), the vehicle (10: pad to
//   controls, pickups, fuel, smoke, grip, spins, springs, ground test) and the
//   autopilot (11, whose presses the vehicle reads next step);
//   then the interval callbacks (the countdown's 0.5 s steps);
//   then the actions (pickups' touches, the 1.5 s before the result).
// The same steps run headless and in a window, so the same inputs give the
// same run at any display rate.
void HelloWorld::update(float dt) {
    if (run.phase != RunPhase::Unset)
        world->Step(dt, velocityIterations, positionIterations);
    removeB2Bodies();
    updateSprites();
    updateCamera();
    updateDynamicNode();
    truckconditions();
}

void HelloWorld::removeB2Body(b2Body* body) {
    if (!body)
        return;
    if (removalCount < kMaxNodesToBeRemoved) {
        removalQueue[removalCount++] = body;
        return;
    }
    engine::softAssert(false, "removalCount < kMaxNodesToBeRemoved");
    // Still honoured, one pass later; a body already waiting is not added
    // again, so nothing is destroyed twice.
    const auto queued = removalQueue.begin() + removalCount;
    if (std::find(removalQueue.begin(), queued, body) != queued ||
        std::find(deferredRemovals.begin(), deferredRemovals.end(), body) != deferredRemovals.end())
        return;
    deferredRemovals.push_back(body);
}

void HelloWorld::removeB2Bodies() {
    // Destroying inside the step would trip Box2D; the pass waits for it.
    if (world->IsLocked())
        return;
    const auto end = removalQueue.begin() + removalCount;
    std::sort(removalQueue.begin(), end);
    for (auto it = removalQueue.begin(); it != end; it = std::upper_bound(it, end, *it)) {
        b2Body* body = *it;
        BodyNode* node = BodyNode::fromBody(body);
        world->DestroyBody(body);
        if (!node)
            continue;
        node->body = nullptr;
        if (node == hero)
            hero = nullptr;
        node->removeFromParentAndCleanup(true);
        releaseKeptNode(node);
    }
    removalCount = 0;
    while (!deferredRemovals.empty() && removalCount < kMaxNodesToBeRemoved) {
        removalQueue[removalCount++] = deferredRemovals.front();
        deferredRemovals.erase(deferredRemovals.begin());
    }
}

void HelloWorld::releaseKeptNode(BodyNode* node) {
    const auto it = std::find(keptNodes.begin(), keptNodes.end(), node);
    if (it == keptNodes.end())
        return;
    keptNodes.erase(it);
    node->release();
}

void HelloWorld::updateSprites() {
    for (b2Body* b = world->GetBodyList(); b; b = b->GetNext()) {
        BodyNode* node = BodyNode::fromBody(b);
        if (!node || !(node->followsBody & BodyNode::kFollowsBody))
            continue;
        const b2Transform& xf = b->GetTransform();
        node->setPosition(xf.p.x * kPixelsPerMetre, xf.p.y * kPixelsPerMetre);
        if (b->IsFixedRotation())
            continue;
        const auto sine = std::bit_cast<std::uint32_t>(xf.q.s);
        const auto cosine = std::bit_cast<std::uint32_t>(xf.q.c);
        if (sine != node->turnSine || cosine != node->turnCosine) {
            node->turnSine = sine;
            node->turnCosine = cosine;
            node->turnDegrees = -std::atan2(xf.q.s, xf.q.c) * kDegreesPerRadian;
        }
        node->setRotation(node->turnDegrees);
    }
}

void HelloWorld::updateCamera() {
    if (!hero)
        return;
    const engine::Vec2 at = hero->getPosition();
    const float y = cameraFollowsUp ? std::min(0.0f, kCameraCeiling - at.y) : getPosition().y;
    setPosition(kCameraLead - at.x, y);
}
