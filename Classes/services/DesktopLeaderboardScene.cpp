#include "services/DesktopLeaderboardScene.h"

#include <string>

#include "engine/scene/SceneWithLayer.h"
#include "frontend/FrameButton.h"

using namespace engine;

namespace {
constexpr Color3B kText{255, 255, 255};
constexpr Color3B kBest{255, 226, 90};
constexpr Vec2 kLocalTabAt{180, 256};
constexpr Vec2 kWorldTabAt{300, 256};
constexpr float kTabScale = 0.55f;
// The tab shown in the best entry's colour, the other dimmed.
constexpr Color3B kOtherTab{170, 215, 205};
// Under the tabs when there are tabs.
constexpr float kRowsBelowTabs = 10;

DesktopLeaderboardScene::WorldViewMaker& worldViewMaker() {
    static DesktopLeaderboardScene::WorldViewMaker make = nullptr;
    return make;
}
}  // namespace

void DesktopLeaderboardScene::setWorldView(WorldViewMaker make) {
    worldViewMaker() = make;
}

Scene* DesktopLeaderboardScene::scene(const std::vector<ScoreEntry>& scores) {
    return sceneWithLayer<DesktopLeaderboardScene>(scores);
}

bool DesktopLeaderboardScene::init(const std::vector<ScoreEntry>& scores) {
    if (!initWithTitle("Leaderboard"))
        return false;
    local_ = Node::create();
    addChild(local_, 1);
    const float top = kFirstRowY - (worldViewMaker() ? kRowsBelowTabs : 0);
    if (scores.empty())
        addRow("No scores yet: finish a run!", 120, top, kText, local_);
    float y = top;
    for (std::size_t i = 0; i < scores.size(); ++i) {
        const Color3B colour = i == 0 ? kBest : kText;
        addRow(std::to_string(i + 1) + ".", 110, y, colour, local_);
        addRow(std::to_string(scores[i].score), 160, y, colour, local_);
        addRow(scores[i].date, 280, y, colour, local_);
        y -= kRowStep;
    }
    if (worldViewMaker())
        addTabs();
    return true;
}

void DesktopLeaderboardScene::addTabs() {
    localTab_ =
        textButton("Local", kLocalTabAt, kTabScale, kText, [this](Ref*) { showWorld(false); });
    worldTab_ =
        textButton("World", kWorldTabAt, kTabScale, kText, [this](Ref*) { showWorld(true); });
    Menu* tabs = Menu::create(localTab_, worldTab_);
    tabs->setPosition(0, 0);
    addChild(tabs, 1);
    focus()->addMenu(tabs);
    showWorld(false);
}

void DesktopLeaderboardScene::showWorld(bool world) {
    if (world && !worldView_ && worldViewMaker()) {
        worldView_ = worldViewMaker()();
        addChild(worldView_, 1);
        // Its buttons (Race the leader) take the focus like the screen's own.
        for (Menu* menu : worldView_->getChildrenOfType<Menu>())
            focus()->addMenu(menu);
    }
    const bool showWorld = world && worldView_;
    local_->setVisible(!showWorld);
    if (worldView_) {
        worldView_->setVisible(showWorld);
        // A hidden view's buttons take neither a touch nor the focus.
        for (Menu* menu : worldView_->getChildrenOfType<Menu>())
            menu->setVisible(showWorld);
    }
    if (localTab_) {
        tintTextButton(localTab_, showWorld ? kOtherTab : kBest);
        tintTextButton(worldTab_, showWorld ? kBest : kOtherTab);
    }
}
