/*
 * Shows the distance driven, the stored best and a marker for a vehicle above the screen.
 * addRunInfo builds the label and the marker, and updateRunInfo refreshes them while the vehicle
 * exists.
 */
#include <cstdio>

#include "hud/HUD.h"
#include "hud/VehicleMarker.h"
#include "scene/BodyNode.h"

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
}

void HUD::updateRunInfo() {
    const BodyNode* vehicle = hero();
    if (!vehicle || !vehicle->getParent())
        return;
    if (vehicleMarker)
        vehicleMarker->follow(vehicle->getParent()->convertToWorldSpace(vehicle->getPosition()));
    const int32_t distance = distanceUnits();
    // The marker has moved by now, but the text is rebuilt only when the whole unit changes;
    // shownDistance starts at -1, so a first 0 is written.
    if (!distanceLabel || distance == shownDistance)
        return;
    shownDistance = distance;
    char text[48];
    const int32_t best = bestDistance();
    // Negative means no best is stored, while a stored 0 is shown.
    if (best >= 0)
        std::snprintf(text, sizeof text, "Distance %d   Best %d", distance, best);
    else
        std::snprintf(text, sizeof text, "Distance %d", distance);
    distanceLabel->setString(text);
}
