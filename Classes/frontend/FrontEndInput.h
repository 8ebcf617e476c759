#pragma once

// Keyboard and controller on a front-end screen: the menu focus over its
// menus, and Escape (controller B or Start) as the screen's back.

#include <functional>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/runtime/InputBindings.h"
#include "engine/runtime/MenuFocus.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Node.h"

/// The back key of a screen, listening only while the screen is running, so a
/// screen lying beneath a pushed one never answers it.
class BackKey : public engine::Node {
  public:
    /// Calls back on Escape, B or Start; keys go to lower priorities first.
    static BackKey* create(std::function<void()> back, int keyPriority = 0);
    bool initWithBack(std::function<void()> back, int keyPriority);
    const char* className() const override { return "BackKey"; }

    void onEnter() override;
    void onExit() override;

  private:
    engine::RefPtr<engine::InputBindings> bindings_;
    int keyPriority_ = 0;
};

/// Z-order of the focus frame: above every item of the screen.
inline constexpr int kFocusZOrder = 100;

/// Adds the menu focus over menus to screen (first key focuses initial, or the
/// first item) and, when back is set, a BackKey calling it, both taking keys at
/// keyPriority (a panel over a screen comes first). Returns the focus.
engine::MenuFocus* addFrontEndInput(engine::Node* screen, const std::vector<engine::Menu*>& menus,
                                    engine::MenuItem* initial, std::function<void()> back,
                                    int keyPriority = 0);

/// True on the desktop, where the player has a keyboard and a mouse; false
/// under an Android host.
bool onDesktop();

/// On the desktop, help page 1 (the controls) also names the keys and gamepad
/// buttons in force: a strip laid over the page's last line. Other pages are
/// left alone.
void addKeyNames(engine::Node* helpPage, int pageNumber);

/// The page step pages on from page among pages 1 to count, round from the last
/// to the first and back (step is +1 or -1).
inline int turnPage(int page, int count, int step) {
    return (page - 1 + step + count) % count + 1;
}

/// The menus of a screen that a panel lies over: off while the panel is up, so
/// that neither a touch nor the focus reaches them, and on again after.
class CoveredMenus {
  public:
    /// Turns off those of menus that are on (a menu off already stays off).
    void cover(const std::vector<engine::Menu*>& menus);
    /// Turns them on again; a second call does nothing.
    void uncover();

  private:
    std::vector<engine::RefPtr<engine::Menu>> menus_;
};

/// Pops the scene holding screen, but only while that scene is the top of the
/// stack: a second Home or back in the same frame must not pop the screen
/// beneath as well.
void popScreen(engine::Node* screen);
