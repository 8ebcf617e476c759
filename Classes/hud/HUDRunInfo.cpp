#include <cstdio>

#include "app/GameSounds.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/services/AudioEngine.h"
#include "hud/HUD.h"
#include "hud/HUDLayout.h"
#include "hud/SpinDial.h"
#include "hud/VehicleMarker.h"
#include "scene/BodyNode.h"
#include "vehicles/VehicleRig.h"

namespace {
constexpr engine::Vec2 kDistancePosition{240, 248};
constexpr float kDistanceScale = 0.5f;
// Under the pause and result panels and their cover.
constexpr int kRunInfoZ = 10;
// The spin bonus pops up large, settles, stays a moment and fades; it lasts
// a little longer than the announcement beside it.
constexpr float kBonusPopScale = 1.75f;
constexpr float kBonusScale = 1.5f;
constexpr float kBonusPopSeconds = 0.12f;
constexpr float kBonusHoldSeconds = 0.35f;
constexpr float kBonusFadeSeconds = 0.3f;
// Space between the announcement's right end (at its largest) and the bonus.
constexpr float kBonusGap = 12;
constexpr engine::Color3B kBonusColour{255, 214, 40};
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
    // Beside the announcements and in their font, so the two draw as one.
    spinBonus = engine::LabelBMFont::create("+100", hud_layout::kFont);
    spinBonus->reserve(8);
    spinBonus->setColor(kBonusColour);
    spinBonus->setVisible(false);
    addChild(spinBonus, hud_layout::kSpinLabelZ);
}

void HUD::showSpinBonus(const engine::LabelBMFont& announcement, int points) {
    if (!spinBonus)
        return;
    char text[16];
    std::snprintf(text, sizeof text, "+%d", points);
    spinBonus->setString(text);
    const engine::Vec2 at = announcement.getPosition();
    const float announcementEnd =
        at.x + announcement.getContentSize().width * hud_layout::kSpinLabelGrowth / 2;
    spinBonus->setPosition(
        announcementEnd + kBonusGap + spinBonus->getContentSize().width * kBonusScale / 2, at.y);
    spinBonus->stopAllActions();
    spinBonus->setVisible(true);
    spinBonus->setOpacity(255);
    spinBonus->setScale(kBonusScale);
    spinBonus->runAction(engine::Sequence::create(
        {engine::ScaleTo::create(kBonusPopSeconds, kBonusPopScale),
         engine::ScaleTo::create(kBonusPopSeconds, kBonusScale),
         engine::DelayTime::create(kBonusHoldSeconds), engine::FadeOut::create(kBonusFadeSeconds),
         engine::Hide::create()}));
    engine::AudioEngine::getInstance()->playEffect(sounds::kSpinBonus);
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
