#pragma once

#include <vector>

#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "services/DesktopGameServices.h"
#include "services/DesktopScreen.h"

/// The desktop program's leaderboard: rank, score and date of the best runs
/// ("Local"), and beside it the world board ("World") when the game gave the
/// screen a view of it (the world board's screens are not the services').
class DesktopLeaderboardScene : public DesktopScreen {
  public:
    /// Makes the world board's view, shown under the tabs.
    using WorldViewMaker = engine::Node* (*)();
    /// The maker of the world view; null: the local board only.
    static void setWorldView(WorldViewMaker make);

    /// A scene showing scores, best first.
    static engine::Scene* scene(const std::vector<ScoreEntry>& scores);
    using DesktopScreen::init;
    bool init(const std::vector<ScoreEntry>& scores);
    const char* className() const override { return "DesktopLeaderboardScene"; }

    /// Shows the world board (made the first time) or the local one.
    void showWorld(bool world);
    bool showsWorld() const { return worldView_ && worldView_->isVisible(); }
    /// The world board's view once shown, else null.
    engine::Node* worldView() const { return worldView_; }
    /// The tabs, null without a world view.
    engine::MenuItem* localTab() const { return localTab_; }
    engine::MenuItem* worldTab() const { return worldTab_; }

  private:
    void addTabs();

    engine::Node* local_ = nullptr;
    engine::Node* worldView_ = nullptr;
    engine::MenuItemSprite* localTab_ = nullptr;
    engine::MenuItemSprite* worldTab_ = nullptr;
};
