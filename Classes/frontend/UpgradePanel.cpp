#include "frontend/UpgradePanel.h"

#include <string>

#include "app/GameSounds.h"
#include "app/SettingsKeys.h"
#include "engine/resources/Settings.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/LayerGradient.h"
#include "engine/scene/Sprite.h"
#include "frontend/FrameButton.h"
#include "frontend/FrontEndInput.h"
#include "frontend/Purchase.h"
#include "vehicles/VehicleSpecs.h"

using namespace engine;

namespace {

// Dims the selection beneath, so it is plain its buttons are asleep.
constexpr Color4B kShade{20, 24, 48, 242};
constexpr Vec2 kTitleAt{24, 296};
constexpr Vec2 kBalanceAt{456, 296};
// Rows top to bottom; each row's parts stand at these offsets from its
// left end.
constexpr float kFirstRowY = 246;
constexpr float kRowStep = 50;
constexpr float kBadgeX = 36, kBadgeScale = 0.75f;
constexpr float kNameX = 66, kNameDy = 11;
// The level bar's segments, left to right, just under the name.
constexpr float kFirstSegmentX = 77, kSegmentStep = 24, kSegmentDy = -9;
constexpr float kWordsX = 196, kEffectDy = 9, kPriceDy = -10;
constexpr float kBuyX = 424, kBuyScale = 0.6f;
// Points kept clear between the words and the Buy button.
constexpr float kWordsMargin = 6;
constexpr float kNameScale = 0.5f, kWordsScale = 0.4f, kTitleScale = 0.7f;
constexpr Vec2 kNoticeAt{240, 62};
constexpr float kNoticeScale = 0.45f;
constexpr Vec2 kBackAt{240, 28};
constexpr float kBackScale = 0.6f;
constexpr Color3B kBackColour{255, 255, 255};
// Before the focus and the back key of the screen beneath.
constexpr int kKeyPriority = -5;

float rowY(std::size_t kind) {
    return kFirstRowY - kRowStep * static_cast<float>(kind);
}

LabelBMFont* leftLabel(const std::string& text, Vec2 at, float scale) {
    LabelBMFont* label = mainFontLabel(text, at);
    label->setAnchorPoint({0, 0.5f});
    label->setScale(scale);
    return label;
}

// words on as few lines as keep each within room points, broken after the
// commas; the lines above the first grow upwards, so the last line stays where
// one line would.
void setWrapped(LabelBMFont& label, const std::string& words, float room) {
    std::string text;
    std::string line;
    std::size_t from = 0;
    int lines = 1;
    while (from <= words.size()) {
        const std::size_t comma = words.find(", ", from);
        const std::size_t to = comma == std::string::npos ? words.size() : comma + 1;
        const std::string part = words.substr(from, to - from);
        std::string longer = line;
        if (!longer.empty())
            longer += ' ';
        longer += part;
        label.setString(longer);
        if (!line.empty() && label.getContentSize().width * label.getScale() > room) {
            text += line;
            text += '\n';
            ++lines;
            line = part;
        } else {
            line = longer;
        }
        from = to + 1;
    }
    label.setString(text + line);
    label.setAnchorPoint({0, 0.5f / static_cast<float>(lines)});
}

// What one level costs, by the level it is bought from (0 up).
int priceFrom(std::size_t kind, int level) {
    return kUpgradeSpecs[kind].levels[static_cast<std::size_t>(level)].price;
}

}  // namespace

UpgradePanel* UpgradePanel::create(int vehicle, const std::vector<Menu*>& covered, Spent spent) {
    return createInitialized<UpgradePanel>([&](UpgradePanel& panel) {
        return panel.initWithVehicle(vehicle, covered, std::move(spent));
    });
}

bool UpgradePanel::initWithVehicle(int vehicle, const std::vector<Menu*>& covered, Spent spent) {
    if (!Node::init())
        return false;
    vehicle_ = vehicle;
    spent_ = std::move(spent);
    tokens_ = Settings::getInstance().getIntegerForKey(settings_keys::kScore, 0);
    levels_ = storedUpgrades(vehicle);
    full_ = SpriteFrameCache::getInstance()->spriteFrameByName("LevelBar-Full.png");
    empty_ = SpriteFrameCache::getInstance()->spriteFrameByName("LevelBar-Empty.png");
    covered_.cover(covered);
    addChild(LayerGradient::create(kShade, kShade), 0);
    LabelBMFont* title =
        leftLabel(std::string(vehicleSpec(vehicle).name) + " upgrades", kTitleAt, kTitleScale);
    addChild(title, 1);
    balance_ = mainFontLabel("", kBalanceAt);
    balance_->setAnchorPoint({1, 0.5f});
    balance_->setScale(kTitleScale);
    addChild(balance_, 1);
    notice_ = mainFontLabel("", kNoticeAt);
    notice_->setScale(kNoticeScale);
    addChild(notice_, 1);

    std::vector<MenuItem*> items;
    for (std::size_t kind = 0; kind < kUpgradeKinds; ++kind)
        items.push_back(addRow(kind));
    back_ = textButton("BACK", kBackAt, kBackScale, kBackColour, [this](Ref*) { close(); });
    items.push_back(back_);
    Menu* menu = Menu::createWithArray(items);
    menu->setPosition(0, 0);
    addChild(menu, 1);
    showBalance();
    addFrontEndInput(
        this, {menu}, rows_[0].buy, [this] { close(); }, kKeyPriority);
    return true;
}

MenuItem* UpgradePanel::addRow(std::size_t kind) {
    const UpgradeSpec& spec = kUpgradeSpecs[kind];
    const float y = rowY(kind);
    Row& row = rows_[kind];
    Sprite* badge = Sprite::createWithSpriteFrameName(spec.badge);
    badge->setPosition(kBadgeX, y);
    badge->setScale(kBadgeScale);
    addChild(badge, 1);
    addChild(leftLabel(spec.name, {kNameX, y + kNameDy}, kNameScale), 1);
    for (int level = 0; level < kMaxUpgradeLevel; ++level) {
        Sprite* segment = Sprite::createWithSpriteFrame(empty_.get());
        segment->setPosition(kFirstSegmentX + kSegmentStep * static_cast<float>(level),
                             y + kSegmentDy);
        addChild(segment, 1);
        row.segments.push_back(segment);
    }
    row.effect = leftLabel("", {kWordsX, y + kEffectDy}, kWordsScale);
    row.price = leftLabel("", {kWordsX, y + kPriceDy}, kWordsScale);
    addChild(row.effect, 1);
    addChild(row.price, 1);
    row.buy = frameButton("Buy", {kBuyX, y}, [this, kind](Ref*) { buy(kind); });
    row.buy->setScale(kBuyScale);
    showRow(kind);
    return row.buy;
}

void UpgradePanel::showRow(std::size_t kind) {
    Row& row = rows_[kind];
    const int level = levels_[kind];
    for (int i = 0; i < kMaxUpgradeLevel; ++i) {
        row.segments[static_cast<std::size_t>(i)]->setDisplayFrame(i < level ? full_.get()
                                                                             : empty_.get());
    }
    const bool top = level >= kMaxUpgradeLevel;
    // At the top the words say what the upgrade does; below, what the next
    // level will do.
    const float room =
        kBuyX - row.buy->getContentSize().width * kBuyScale / 2 - kWordsMargin - kWordsX;
    setWrapped(*row.effect, effectWords(levelEffect(kind, top ? level : level + 1)), room);
    row.price->setString(top ? "Top level"
                             : "Level " + std::to_string(level + 1) + " for " +
                                   std::to_string(priceFrom(kind, level)) + " Tokens");
    row.buy->setVisible(!top);
    // A hidden Buy must not be pressed by a touch or a key either.
    row.buy->setEnabled(!top);
}

void UpgradePanel::showBalance() {
    balance_->setString("Tokens : " + std::to_string(tokens_));
}

void UpgradePanel::buy(std::size_t kind) {
    if (closed_ || kind >= kUpgradeKinds || levels_[kind] >= kMaxUpgradeLevel)
        return;
    const int level = levels_[kind];
    const int price = priceFrom(kind, level);
    const UpgradeSpec& spec = kUpgradeSpecs[kind];
    if (!buyWithTokens(tokens_, price, settings_keys::upgradeKey(vehicle_, spec.key), level + 1,
                       sounds::kUpgradeOk)) {
        // A purchase needs more than the price, as a vehicle's does.
        notice_->setString(std::string(spec.name) + " needs more than " + std::to_string(price) +
                           " Tokens: " + std::to_string(price + 1 - tokens_) + " more to earn");
        return;
    }
    levels_[kind] = static_cast<std::uint8_t>(level + 1);
    notice_->setString(std::string(spec.name) + " now at level " + std::to_string(level + 1));
    showRow(kind);
    showBalance();
    if (spent_)
        spent_(tokens_);
}

const std::string& UpgradePanel::notice() const {
    return notice_->getString();
}

void UpgradePanel::close() {
    if (closed_)
        return;
    closed_ = true;
    covered_.uncover();
    const RefPtr<UpgradePanel> keep(this);
    removeFromParent();
}
