#include "replay/GhostRun.h"

#include <set>

#include "app/SettingsKeys.h"
#include "engine/base/Log.h"
#include "engine/resources/Settings.h"
#include "engine/scene/LayerGradient.h"
#include "level/GroundStrip.h"

namespace {

// The flag: a pole from the top of the ground strip (kGroundTop) with a pennant, between
// the ground (z 5) and the vehicles (z 10).
constexpr float kPoleWidth = 3, kPoleHeight = 56;
constexpr float kPennantWidth = 26, kPennantHeight = 16;
constexpr int kFlagZ = 7;
constexpr engine::Color4B kPoleColour{60, 60, 70, 255};
constexpr engine::Color4B kPennantColour{250, 200, 40, 255};
// Pixels per distance unit.
constexpr float kPixelsPerUnit = 100;
// Under the player's vehicle (z 0) in the scene batch.
constexpr int kGhostZ = -1;

}  // namespace

GhostView* GhostView::create(engine::SpriteBatchNode* batch,
                             std::shared_ptr<const GhostTrack> track) {
    auto* view = new GhostView();
    if (batch && track && !track->frames.empty() && view->initWith(batch, std::move(track))) {
        view->autorelease();
        return view;
    }
    view->release();
    return nullptr;
}

bool GhostView::initWith(engine::SpriteBatchNode* batch,
                         std::shared_ptr<const GhostTrack> ghostTrack) {
    if (!init())
        return false;
    track = std::move(ghostTrack);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        parts[i] = engine::RefPtr<engine::Sprite>(
            engine::Sprite::createWithSpriteFrame(track->pictures[i].get()));
        if (!parts[i])
            return false;
        parts[i]->setOpacity(kOpacity);
        batch->addChild(parts[i].get(), kGhostZ);
    }
    place(track->frames.front());
    setShown(ghostShown());
    scheduleUpdateWithPriority(kUpdatePriority);
    return true;
}

void GhostView::update(float) {
    // At the end of its run the ghost stays where it stopped.
    if (step < track->frames.size())
        place(track->frames[step++]);
}

void GhostView::place(const GhostTrack::Frame& frame) {
    for (std::size_t i = 0; i < parts.size(); ++i) {
        parts[i]->setPosition(frame[i].position);
        parts[i]->setRotation(frame[i].rotation);
    }
}

void GhostView::setShown(bool show) {
    shown = show;
    for (auto& part : parts)
        part->setVisible(show);
}

bool ghostShown() {
    return engine::Settings::getInstance().getIntegerForKey(settings_keys::kGhostHidden, 0) == 0;
}

void setGhostShown(bool shown) {
    engine::Settings& settings = engine::Settings::getInstance();
    settings.setIntegerForKey(settings_keys::kGhostHidden, shown ? 0 : 1);
    settings.flush();
}

engine::Node* addBestRunFlag(engine::Node* parent, int distance) {
    engine::Node* flag = engine::Node::create();
    engine::LayerGradient* pole =
        engine::LayerGradient::create(kPoleColour, kPoleColour, kPoleWidth, kPoleHeight);
    engine::LayerGradient* pennant = engine::LayerGradient::create(kPennantColour, kPennantColour,
                                                                   kPennantWidth, kPennantHeight);
    if (!flag || !pole || !pennant)
        return nullptr;
    pennant->setPosition(kPoleWidth, kPoleHeight - kPennantHeight);
    flag->addChild(pole);
    flag->addChild(pennant);
    flag->setPosition(static_cast<float>(distance) * kPixelsPerUnit, kGroundTop);
    parent->addChild(flag, kFlagZ);
    return flag;
}

void noteNoGhost(const std::string& why) {
    static std::set<std::string> told;
    if (told.insert(why).second)
        engine::log("no ghost of the best run: %s", why.c_str());
}
