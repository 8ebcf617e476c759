#include "frontend/WorldPickerScene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "app/GameSounds.h"
#include "app/SettingsKeys.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/resources/Settings.h"
#include "engine/runtime/Director.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/LayerGradient.h"
#include "engine/scene/Menu.h"
#include "engine/scene/SceneWithLayer.h"
#include "engine/scene/Sprite.h"
#include "engine/services/AudioEngine.h"
#include "frontend/CharacterselectionScene.h"
#include "frontend/FrameButton.h"
#include "frontend/FrontEndInput.h"
#include "frontend/Purchase.h"
#include "replay/BestRuns.h"
#include "scene/HelloWorld.h"
#include "scene/WorldSpecs.h"

using namespace engine;

namespace {

constexpr int kItemZ = 20;
// The cards fill the screen under the top row, in a grid.
constexpr Rect kCardArea{{20, 18}, {440, 246}};
constexpr Size kCardSize{180, 120};
constexpr float kLargestCard = 0.9f;
constexpr float kCardGap = 10;
// Inside a card, in its own points.
constexpr Vec2 kNameAt{90, 102};
constexpr Vec2 kCaptionAt{90, 16};
constexpr float kNameScale = 0.6f;
constexpr float kCaptionScale = 0.5f;
constexpr int kLockZ = 5;
constexpr int kTextZ = 10;

std::string balanceText(int tokens) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d", tokens);
    return text;
}

// What an open world's card says: the vehicle's best there, or that it plays.
std::string openCaption(int world) {
    const int vehicle = Settings::getInstance().getIntegerForKey(settings_keys::kVehicle, 1);
    const auto best = BestRuns::best(vehicle, world);
    return best ? "Best " + std::to_string(best->distance) : "PLAY";
}

}  // namespace

Scene* WorldPickerScene::scene() {
    return sceneWithLayer<WorldPickerScene>();
}

bool WorldPickerScene::isOpen(int world) {
    return world == 1 ||
           Settings::getInstance().getIntegerForKey(settings_keys::worldUnlockKey(world), 0) == 1;
}

bool WorldPickerScene::init() {
    Layer::init();
    addChild(LayerGradient::create({47, 119, 255, 255}, {153, 200, 255, 255}, 1920, 640), -10);
    tokens = Settings::getInstance().getIntegerForKey(settings_keys::kScore, 0);
    AudioEngine::getInstance()->playBackgroundMusic(sounds::kMenuMusic);

    MenuItemSprite* backItem = frameButton("Left", {40, 290}, [this](Ref*) { back(); });
    backItem->setScale(0.7f);
    menu = Menu::create(backItem);
    menu->setPosition(0, 0);
    addChild(menu, kItemZ);

    // As many columns as rows, or one more: four worlds in two rows of two.
    const int count = worldCount();
    const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    const int rows = (count + columns - 1) / columns;
    const Size cell{kCardArea.size.width / static_cast<float>(columns),
                    kCardArea.size.height / static_cast<float>(rows)};
    const float scale = std::min({kLargestCard, (cell.width - kCardGap) / kCardSize.width,
                                  (cell.height - kCardGap) / kCardSize.height});
    cards.resize(static_cast<std::size_t>(count));
    // The first key focuses the world last played.
    const int lastWorld = storedWorld();
    MenuItem* last = nullptr;
    for (int w = 1; w <= count; ++w) {
        const int at = w - 1;
        const WorldSpec& row = worldSpec(w);
        auto* item =
            MenuItemSprite::createWithFrameNames(row.card, row.card, [this, w](Ref*) { pick(w); });
        item->setScale(scale);
        // Reading order: along the top row first.
        const int column = at % columns;
        const int rowFromTop = at / columns;
        item->setPosition(kCardArea.origin.x + cell.width * (static_cast<float>(column) + 0.5f),
                          kCardArea.origin.y + kCardArea.size.height -
                              cell.height * (static_cast<float>(rowFromTop) + 0.5f));
        Sprite* lock = Sprite::createWithSpriteFrameName("World-Locked.png");
        lock->setPosition(kCardSize.width / 2, kCardSize.height / 2);
        item->addChild(lock, kLockZ);
        LabelBMFont* name = LabelBMFont::create(row.name, "MainFont.fnt");
        name->setPosition(kNameAt);
        name->setScale(kNameScale);
        item->addChild(name, kTextZ);
        menu->addChild(item);
        cards[static_cast<std::size_t>(at)] = {item, lock, nullptr};
        showCard(w);
        if (w == lastWorld)
            last = item;
    }

    addChild(mainFontLabel("Tokens :", {200, 292}), kItemZ);
    balanceLabel = mainFontLabel(balanceText(tokens), {320, 292});
    addChild(balanceLabel, kItemZ);

    addFrontEndInput(this, {menu}, last, [this] { back(); });
    return true;
}

void WorldPickerScene::showCard(int world) {
    Card& card = cards[static_cast<std::size_t>(world - 1)];
    const bool open = isOpen(world);
    card.lock->setVisible(!open);
    if (card.caption)
        card.item->removeChild(card.caption, true);
    card.caption = LabelBMFont::create(
        open ? openCaption(world) : std::to_string(worldSpec(world).price) + " Tokens",
        "MainFont.fnt");
    card.caption->setPosition(kCaptionAt);
    card.caption->setScale(kCaptionScale);
    card.item->addChild(card.caption, kTextZ);
}

void WorldPickerScene::pick(int world) {
    if (!isWorldNumber(world))
        return;
    if (isOpen(world)) {
        Settings& settings = Settings::getInstance();
        settings.setIntegerForKey(settings_keys::kLastWorld, world);
        settings.flush();
        Director::getInstance()->replaceScene(HelloWorld::scene());
        return;
    }
    Card& card = cards[static_cast<std::size_t>(world - 1)];
    if (!buyWithTokens(tokens, worldSpec(world).price, settings_keys::worldUnlockKey(world))) {
        card.lock->runAction(
            Sequence::create({ScaleTo::create(0.25f, 1.2f), ScaleTo::create(0.25f, 1.0f)}));
        return;
    }
    balanceLabel->setString(balanceText(tokens));
    showCard(world);
}

void WorldPickerScene::back() {
    Director::getInstance()->replaceScene(CharacterselectionScene::scene());
}
