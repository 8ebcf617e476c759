#include <cstdio>

#include "hud/HUD.h"
#include "hud/SpinDial.h"
#include "hud/VehicleMarker.h"
#include "scene/BodyNode.h"
#include "vehicles/VehicleRig.h"

namespace {
constexpr engine::Vec2 kDistancePosition{240, 248};
constexpr float kDistanceScale = 0.5f;
// Under the pause and result panels and their cover.
constexpr int kRunInfoZ = 10;
}  // namespace

void HUD::addRunInfo() {
    distanceLabel = engine::LabelBMFont::create("Distance 0", "MainFont.fnt");
    distanceLabel->reserve(40);
    distanceLabel->setScale(kDistanceScale);
    distanceLabel->setPosition(kDistancePosition);
    addChild(distanceLabel, kRunInfoZ);
    vehicleMarker = VehicleMarker::create();
    addChild(vehicleMarker, kRunInfoZ);
    spinDial = SpinDial::create();
    addChild(spinDial, kRunInfoZ);
}

void HUD::updateRunInfo() {
    const BodyNode* vehicle = hero();
    if (!vehicle || !vehicle->getParent())
        return;
    const engine::Vec2 onScreen = vehicle->getParent()->convertToWorldSpace(vehicle->getPosition());
    if (vehicleMarker)
        vehicleMarker->follow(onScreen);
    if (spinDial) {
        const auto* rig = dynamic_cast<const VehicleRig*>(vehicle);
        if (rig && state == RunState::Playing)
            spinDial->follow(onScreen, !rig->grounded, rig->spinProgress());
        else
            spinDial->hide();
    }
    const int32_t distance = distanceUnits();
    if (!distanceLabel || distance == shownDistance)
        return;
    shownDistance = distance;
    char text[48];
    const int32_t best = bestDistance();
    if (best >= 0)
        std::snprintf(text, sizeof text, "Distance %d   Best %d", distance, best);
    else
        std::snprintf(text, sizeof text, "Distance %d", distance);
    distanceLabel->setString(text);
}
