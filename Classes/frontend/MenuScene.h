#pragma once

#include "engine/scene/Layer.h"
#include "engine/scene/LayerGradient.h"
#include "engine/scene/Scene.h"
#include "frontend/MenuPalette.h"

namespace engine {
class LabelBMFont;
class Menu;
class MenuItemToggle;
}  // namespace engine

/// The main menu: starts a game by way of the vehicle selection, switches the
/// sound, resets progress, shows the token balance and leads to the help,
/// credits, options, leaderboard and social screens. More games, rating and the testing
/// group are shown only where their service has what it needs (a page, a store
/// page, an address; the Android host's own). Its flat background changes
/// colour once a second.
class MenuScene : public engine::Layer {
  public:
    /// Interval of the background change, in seconds.
    static constexpr float kColourInterval = 1.0f;

    /// A scene holding a new main menu.
    static engine::Scene* scene();
    /// Autoreleased; null when creation fails.
    static MenuScene* create();
    bool init() override;
    const char* className() const override { return "MenuScene"; }

    /// The sound toggle's action: its index has already moved on; 1 silences
    /// and stores "mute" = 1, 0 restores the volumes and stores "mute" = 0.
    void mutemusic(engine::Ref* sender);
    /// Replaces the menu with the vehicle selection.
    void play(engine::Ref* sender);
    /// Pushes the help pages.
    void help(engine::Ref* sender);
    /// Pushes the stored replays.
    void replays(engine::Ref* sender);
    /// Pushes the credits.
    void about(engine::Ref* sender);
    /// Pushes the options.
    void options(engine::Ref* sender);
    /// Stores "Score" 0, "number" 1 and locks every vehicle but the first; the label keeps
    /// its text until the menu is created anew. On the desktop only after Yes
    /// on a question.
    void reset(engine::Ref* sender);
    /// The maker's page of games.
    void moregames(engine::Ref* sender);
    /// The game's rating page on the app market.
    void rating(engine::Ref* sender);
    /// Pushes the leaderboards and achievements screen.
    void gamesharingscene(engine::Ref* sender);
    /// The social network choice.
    void socialsharingscene(engine::Ref* sender);
    /// Asks the host to compose the e-mail to the testing group.
    void testinggroup(engine::Ref* sender);
    /// Ends the director, which quits the app; on the desktop only after Yes
    /// on a question.
    void menuCloseCallback(engine::Ref* sender);
    /// Replaces the background with one of a colour picked at random.
    void changecolor(float dt);

    /// The colours the background is drawn in.
    MenuPalette menuPalette{};
    /// The background shown now; a child of the layer.
    engine::LayerGradient* background = nullptr;

    /// The sound switch (index 0 on, 1 off).
    engine::MenuItemToggle* soundToggle() const { return soundToggle_; }
    /// The token balance as shown.
    engine::LabelBMFont* tokenLabel() const { return tokenLabel_; }

  private:
    static void resetProgress();
    /// Runs action at once where the host confirms by itself, else after Yes
    /// on a question over the menu.
    void confirmFirst(const char* question, void (*action)());

    engine::MenuItemToggle* soundToggle_ = nullptr;
    engine::LabelBMFont* tokenLabel_ = nullptr;
    engine::Menu* menu_ = nullptr;
    engine::Menu* exitMenu_ = nullptr;
};
