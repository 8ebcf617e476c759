#pragma once

#include "GameSceneFixture.h"

/// A game layer whose vehicle is a plain dynamic box the test puts where it
/// likes (the layer's own vehicle stays parked where it was made). Frames of
/// zero time run the layer's own step order without moving anything. Sounds
/// are recorded from the end of the set-up on.
class StandInVehicleTest : public GameSceneTest {
  protected:
    static constexpr float kStartX = 150;  // pixels
    static constexpr float kRideY = 8;     // metres, above the parked vehicle

    void SetUp() override {
        GameSceneTest::SetUp();
        useBackend();
        layer = makeLayer();
        ASSERT_TRUE(layer);
        vehicle = makeBody(layer->getWorld(), b2_dynamicBody, {kStartX / kPixelsPerMetre, kRideY});
        vehicleNode = BodyNode::actionWithBody(vehicle, layer.get());
        vehicleNode->setDisplayFrame(
            engine::SpriteFrameCache::getInstance()->spriteFrameByName("Tyre.png"));
        vehicleNode->parentKind = BodyNode::kSceneBatch;
        layer->adoptVehicle(vehicleNode);
        backend.recordedAudio().clearPlayed();
    }
    void TearDown() override {
        layer = nullptr;
        GameSceneTest::TearDown();
    }

    /// One frame with the vehicle at x pixels, driving at speed metres per second.
    void frameAt(float x, float speed = 0) {
        vehicle->SetTransform({x / kPixelsPerMetre, kRideY}, 0);
        vehicle->SetLinearVelocity({speed, 0});
        layer->update(0);
    }

    /// Names of the sounds played so far.
    std::vector<std::string> sounds() const {
        std::vector<std::string> names;
        for (const engine::PlayedSound& s : backend.playedSounds())
            names.push_back(s.name);
        return names;
    }

    engine::RefPtr<HelloWorld> layer;
    b2Body* vehicle = nullptr;
    BodyNode* vehicleNode = nullptr;
};
