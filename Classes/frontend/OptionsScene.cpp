#include "frontend/OptionsScene.h"

#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/runtime/MenuFocus.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/SceneWithLayer.h"
#include "engine/scene/Sprite.h"
#include "frontend/ControlsPage.h"
#include "frontend/FrameButton.h"
#include "frontend/FrontEndInput.h"
#include "frontend/GameOptions.h"
#include "frontend/OnlineBoardRow.h"
#include "replay/GhostRun.h"

using namespace engine;

namespace {

constexpr int kBackgroundColour = 2;
constexpr Color3B kInk{40, 44, 70};
constexpr float kCaptionScale = 0.5f;
constexpr float kValueScale = 0.5f;
constexpr Vec2 kHomePosition{40, 40};
// The page tabs are the screen's title, close enough that Left and Right
// walk from one to the other.
constexpr float kTabX = 170, kTabY = 292;
constexpr float kTabScale = 0.65f;
constexpr float kTabMarkHeight = 2;
constexpr std::uint8_t kDimmed = 110, kShown = 255;

// A switch of the General page: its caption, and how it is read and set.
struct SwitchRow {
    const char* caption;
    bool (*get)();
    void (*set)(bool);
};

constexpr SwitchRow kSwitchRows[] = {
    {"Fullscreen", &game_options::fullscreen, &game_options::setFullscreen},
    {"Vsync", &game_options::vsync, &game_options::setVsync},
    {"Show the ghost", &ghostShown, &setGhostShown},
    {"Frame rate", &game_options::showFps, &game_options::setShowFps},
    {"Camera follows", &game_options::cameraFollows, &game_options::setCameraFollows},
};

MenuItem* valueText(const std::string& text) {
    return textButton(text, {0, 0}, kValueScale, kInk, nullptr);
}

std::string sizeText(PixelSize size) {
    return std::to_string(size.width) + " x " + std::to_string(size.height);
}

}  // namespace

Scene* OptionsScene::scene() {
    return sceneWithLayer<OptionsScene>();
}

bool OptionsScene::init() {
    Layer::init();
    menuPalette = kMenuPalette;
    replacePaletteBackground(this, background, menuPalette, kBackgroundColour);

    generalPage_ = Node::create();
    addChild(generalPage_, 20);
    rows_ = Menu::create();
    rows_->setPosition(0, 0);
    generalPage_->addChild(rows_, 20);

    music_ = volumeSlider(game_options::musicVolume(), &game_options::setMusicVolume);
    addRow("Music", music_);
    effects_ = volumeSlider(game_options::effectsVolume(), &game_options::setEffectsVolume);
    addRow("Effects", effects_);
    windowSize_ = sizeSwitch();
    addRow("Window size", windowSize_);
    for (const SwitchRow& row : kSwitchRows) {
        auto* toggle = MenuItemToggle::createWithCallback(
            [this, set = row.set](Ref* sender) {
                set(static_cast<MenuItemToggle*>(sender)->getSelectedIndex() == 0);
                syncWindowRows();
            },
            valueText("On"), valueText("Off"));
        toggle->setSelectedIndex(row.get() ? 0 : 1);
        addRow(row.caption, toggle);
    }
    auto* board = OnlineBoardRow::create();
    addChild(board);
    addRow(OnlineBoardRow::kSwitchCaption, board->onlineSwitch());
    addRow(OnlineBoardRow::kNameCaption, board->nameButton());
    syncWindowRows();

    auto* home = frameButton("Home", kHomePosition, [this](Ref* sender) { backCallback(sender); });
    Menu* homeMenu = Menu::create(home);
    homeMenu->setPosition(0, 0);
    addChild(homeMenu, 20);

    tabs_ = Menu::create();
    tabs_->setPosition(0, 0);
    addChild(tabs_, 20);
    for (Page page : {Page::General, Page::Controls}) {
        const bool left = page == Page::General;
        MenuItem* tab =
            textButton(left ? "General" : "Controls", {left ? kTabX : 480 - kTabX, kTabY},
                       kTabScale, kInk, [this, page](Ref*) { showPage(page); });
        tabs_->addChild(tab);
        tabItems_[static_cast<std::size_t>(page)] = tab;
    }
    tabMark_ = LayerColor::create({kInk.r, kInk.g, kInk.b, 255}, 1, kTabMarkHeight);
    addChild(tabMark_, 20);
    controls_ = ControlsPage::create();
    controls_->setScreenMenus({tabs_, homeMenu});
    addChild(controls_, 20);

    focus_ = addFrontEndInput(this, {tabs_, rows_, controls_->menu(), homeMenu}, music_,
                              [this] { backCallback(nullptr); });
    showPage(Page::General);
    return true;
}

void OptionsScene::showPage(Page page) {
    page_ = page;
    generalPage_->setVisible(page == Page::General);
    controls_->setVisible(page == Page::Controls);
    // The page shown is the tab lit and underlined.
    for (Page p : {Page::General, Page::Controls}) {
        MenuItem* tab = tabItems_[static_cast<std::size_t>(p)];
        tab->setCascadeOpacity(true);
        tab->setOpacity(p == page ? kShown : kDimmed);
        if (p == page) {
            const Size size = tab->getContentSize();
            tabMark_->setContentSize({size.width, kTabMarkHeight});
            tabMark_->setPosition(tab->getPosition() -
                                  Vec2{size.width / 2, size.height / 2 + kTabMarkHeight});
        }
    }
}

void OptionsScene::addRow(const char* caption, MenuItem* control) {
    const float y = kFirstRowY - kRowStep * static_cast<float>(rowTable_.size());
    LabelBMFont* label = mainFontLabel(caption, {kCaptionX, y});
    label->setAnchorPoint({0, 0.5f});
    label->setScale(kCaptionScale);
    label->setColor(kInk);
    generalPage_->addChild(label, 20);
    control->setPosition(kControlX, y);
    rows_->addChild(control);
    rowTable_.push_back({caption, control});
}

MenuItemSlider* OptionsScene::volumeSlider(int percent, void (*set)(int)) {
    auto* slider = MenuItemSlider::create(Sprite::createWithSpriteFrameName("SliderTrack.png"),
                                          Sprite::createWithSpriteFrameName("SliderFill.png"),
                                          Sprite::createWithSpriteFrameName("SliderKnob1.png"),
                                          Sprite::createWithSpriteFrameName("SliderKnob2.png"),
                                          [set](float value) { set(static_cast<int>(value)); });
    slider->setRange(0, game_options::kFullVolume, 5);
    slider->setValue(static_cast<float>(percent));
    return slider;
}

MenuItemToggle* OptionsScene::sizeSwitch() {
    const std::vector<PixelSize> sizes = game_options::windowSizes();
    const PixelSize now = game_options::windowSize();
    auto* toggle = MenuItemToggle::createWithCallbackAndItems(
        [sizes](Ref* sender) {
            const unsigned index = static_cast<MenuItemToggle*>(sender)->getSelectedIndex();
            if (index < sizes.size())
                game_options::setWindowSize(sizes[index]);
        },
        {});
    // The size nearest the window's now is the one shown.
    unsigned nearest = 0;
    for (unsigned i = 0; i < sizes.size(); ++i) {
        toggle->addSubItem(valueText(sizeText(sizes[i])));
        const auto distance = [now](PixelSize s) {
            return std::abs(s.width - now.width) + std::abs(s.height - now.height);
        };
        if (distance(sizes[i]) < distance(sizes[nearest]))
            nearest = i;
    }
    toggle->setSelectedIndex(nearest);
    return toggle;
}

void OptionsScene::syncWindowRows() {
    // A fullscreen window has no size of its own to pick.
    const bool windowed = !game_options::fullscreen();
    windowSize_->setEnabled(windowed);
    windowSize_->setOpacity(windowed ? kShown : kDimmed);
}

MenuItemToggle* OptionsScene::switchOf(const char* caption) const {
    for (const Row& row : rowTable_) {
        if (std::string(row.caption) == caption)
            return dynamic_cast<MenuItemToggle*>(row.control);
    }
    return nullptr;
}

void OptionsScene::onExit() {
    game_options::save();
    Layer::onExit();
}

void OptionsScene::backCallback(Ref*) {
    popScreen(this);
}
