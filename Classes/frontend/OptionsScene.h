#pragma once

// The options, pushed over the main menu or the pause panel, on two pages
// picked by the tabs at the top: General (volumes, the window, vsync,
// the ghost, the frame rate, the world board) in a table of rows, each a
// caption and the control that sets it, applied at once; and Controls
// (ControlsPage), the keys and buttons of a run. Home or Back returns to the
// screen beneath; what was set is written as the screen goes.

#include <array>
#include <vector>

#include "engine/scene/Layer.h"
#include "engine/scene/LayerGradient.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSlider.h"
#include "engine/scene/Scene.h"
#include "frontend/MenuPalette.h"

namespace engine {
class LabelBMFont;
class MenuFocus;
class MenuItem;
class MenuItemToggle;
}  // namespace engine

class ControlsPage;

class OptionsScene : public engine::Layer {
  public:
    /// The rows' captions stand from here, the controls are centred here.
    static constexpr float kCaptionX = 90, kControlX = 345;
    /// The first row's height and the distance between rows.
    static constexpr float kFirstRowY = 250, kRowStep = 24;

    /// A scene holding a new instance.
    static engine::Scene* scene();
    bool init() override;
    const char* className() const override { return "OptionsScene"; }
    void onExit() override;

    /// Back to the screen beneath.
    void backCallback(engine::Ref* sender);

    engine::MenuItemSlider* musicSlider() const { return music_; }
    engine::MenuItemSlider* effectsSlider() const { return effects_; }
    /// The window size switch; disabled while fullscreen.
    engine::MenuItemToggle* windowSizeSwitch() const { return windowSize_; }
    /// The on/off switch of a row by its caption, or null.
    engine::MenuItemToggle* switchOf(const char* caption) const;
    engine::MenuFocus* focus() const { return focus_; }

    enum class Page { General, Controls };
    void showPage(Page page);
    Page page() const { return page_; }
    engine::MenuItem* tab(Page page) const { return tabItems_[static_cast<std::size_t>(page)]; }
    ControlsPage* controlsPage() const { return controls_; }

    MenuPalette menuPalette{};
    engine::LayerGradient* background = nullptr;

  private:
    struct Row {
        const char* caption;
        engine::MenuItem* control;
    };
    /// Adds a row under the last one.
    void addRow(const char* caption, engine::MenuItem* control);
    engine::MenuItemSlider* volumeSlider(int percent, void (*set)(int));
    engine::MenuItemToggle* sizeSwitch();
    /// What depends on fullscreen follows it.
    void syncWindowRows();

    engine::Node* generalPage_ = nullptr;
    engine::Menu* rows_ = nullptr;
    std::vector<Row> rowTable_;
    engine::MenuItemSlider* music_ = nullptr;
    engine::MenuItemSlider* effects_ = nullptr;
    engine::MenuItemToggle* windowSize_ = nullptr;
    engine::MenuFocus* focus_ = nullptr;
    engine::Menu* tabs_ = nullptr;
    std::array<engine::MenuItem*, 2> tabItems_{};
    engine::Node* tabMark_ = nullptr;
    ControlsPage* controls_ = nullptr;
    Page page_ = Page::General;
};
