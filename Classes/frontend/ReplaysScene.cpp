#include "frontend/ReplaysScene.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <tuple>

#include "engine/runtime/Director.h"
#include "engine/runtime/MenuFocus.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/SceneWithLayer.h"
#include "frontend/ConfirmPanel.h"
#include "frontend/FrameButton.h"
#include "frontend/FrontEndInput.h"
#include "frontend/MenuPalette.h"
#include "scene/HelloWorld.h"
#include "scene/WorldSpecs.h"

using namespace engine;

namespace {

constexpr int kBackgroundColour = 2;
constexpr Vec2 kTitleAt{240, 292};
constexpr Vec2 kHomeAt{40, 285};
constexpr Vec2 kPreviousAt{390, 290};
constexpr Vec2 kNextAt{445, 290};
constexpr float kPageButtonScale = 0.6f;
constexpr Vec2 kPageLabelAt{330, 290};
constexpr float kFirstRowY = 240;
constexpr float kRowSpacing = 34;
constexpr float kRowX = 180;
constexpr float kCopyX = 384;
constexpr float kDeleteX = 450;
constexpr float kRowScale = 0.42f;
constexpr float kRowTextScale = 0.37f;
constexpr float kSmallScale = 0.34f;
constexpr Color3B kRowColour{30, 34, 60};
constexpr Color3B kUnreadableColour{150, 40, 40};
constexpr Color3B kButtonColour{20, 70, 150};
constexpr Color3B kDeleteColour{170, 30, 30};
constexpr Vec2 kNewsAt{240, 16};
constexpr Vec2 kEmptyAt{240, 170};

std::string dateOf(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}

std::string rowText(const StoredReplay& r) {
    char text[160];
    if (!r.readable) {
        // Why goes on the bottom line when it is chosen.
        std::snprintf(text, sizeof text, "%.40s cannot be read", r.name.c_str());
        return text;
    }
    const RunFigures& f = r.recording.figures;
    // A run outside the city names its world.
    const std::string world = f.world == 1 ? "" : std::string(worldSpec(f.world).name) + "  ";
    std::snprintf(text, sizeof text, "Vehicle %d  %sdistance %d  spins %d  total %d  %s", f.vehicle,
                  world.c_str(), f.distance, f.spins, f.total, dateOf(r.modified).c_str());
    return text;
}

LabelBMFont* smallLabel(const std::string& text, Vec2 at, float scale, Color3B colour) {
    LabelBMFont* label = mainFontLabel(text, at);
    label->setScale(scale);
    label->setColor(colour);
    return label;
}

}  // namespace

Scene* ReplaysScene::scene() {
    return sceneWithLayer<ReplaysScene>();
}

Scene* ReplaysScene::sceneAt(std::size_t page, const std::string& news) {
    Scene* scene = Scene::create();
    scene->addChild(createInitialized<ReplaysScene>(
        [&](ReplaysScene& screen) { return screen.initAt(page, news); }));
    return scene;
}

bool ReplaysScene::initAt(std::size_t page, const std::string& news) {
    Layer::init();
    replacePaletteBackground(this, background_, kMenuPalette, kBackgroundColour);
    replays_ = storedReplays();
    const std::size_t pages = pageCount();
    page_ = std::min(page, pages - 1);
    setKeyPriority(-5);
    setKeyboardEnabled(true);

    addChild(mainFontLabel("Replays", kTitleAt), 10);
    MenuItem* home = frameButton("Home", kHomeAt, [this](Ref*) { popScreen(this); });
    home->setScale(kPageButtonScale);
    menu_ = Menu::create(home);
    menu_->setPosition(0, 0);
    addChild(menu_, 20);
    if (pages > 1) {
        for (const auto& [frame, at, step] :
             {std::tuple{"Left", kPreviousAt, -1}, std::tuple{"Right", kNextAt, 1}}) {
            MenuItem* turn = frameButton(frame, at, [this, step = step](Ref*) { turnPage(step); });
            turn->setScale(kPageButtonScale);
            menu_->addChild(turn);
        }
        char text[32];
        std::snprintf(text, sizeof text, "%zu/%zu", page_ + 1, pages);
        addChild(smallLabel(text, kPageLabelAt, kRowScale, kRowColour), 10);
    }
    addRows();
    news_ = smallLabel(news, kNewsAt, kSmallScale, kRowColour);
    addChild(news_, 10);
    if (replays_.empty()) {
        addChild(smallLabel("No replays yet: each vehicle's best run is kept here,",
                            kEmptyAt + Vec2{0, 12}, kRowScale, kRowColour),
                 10);
        addChild(smallLabel("and any .vrun file put in " + replaysFolder(), kEmptyAt - Vec2{0, 12},
                            kSmallScale, kRowColour),
                 10);
    }
    focus_ = addFrontEndInput(this, {menu_}, rowItems_.empty() ? home : rowItems_.front(),
                              [this] { popScreen(this); });
    return true;
}

void ReplaysScene::addRows() {
    const std::size_t first = page_ * kRowsPerPage;
    const std::size_t end = std::min(replays_.size(), first + kRowsPerPage);
    for (std::size_t i = first; i < end; ++i) {
        const float y = kFirstRowY - static_cast<float>(i - first) * kRowSpacing;
        const StoredReplay& r = replays_[i];
        MenuItem* row =
            textButton(rowText(r), {kRowX, y}, 1, r.readable ? kRowColour : kUnreadableColour,
                       [this, i](Ref*) { watch(i); });
        MenuItem* copy = textButton("Save a copy", {kCopyX, y}, 1, kButtonColour,
                                    [this, i](Ref*) { saveCopy(i); });
        MenuItem* remove = textButton("Delete", {kDeleteX, y}, 1, kDeleteColour,
                                      [this, i](Ref*) { askToDelete(i); });
        // Scaled whole, so the focus frame and the touch area fit the text.
        row->setScale(kRowTextScale);
        copy->setScale(kRowScale);
        remove->setScale(kRowScale);
        for (MenuItem* item : {row, copy, remove}) {
            menu_->addChild(item);
            itemRows_.emplace_back(item, i);
        }
        rowItems_.push_back(row);
    }
}

void ReplaysScene::tell(const std::string& news) {
    news_->setString(news);
}

void ReplaysScene::watch(std::size_t i) {
    if (i >= replays_.size())
        return;
    const StoredReplay& r = replays_[i];
    if (!r.readable) {
        tell(r.name + " cannot be read: " + r.why);
        return;
    }
    if (const auto why = playableHere(r.recording, HelloWorld::SVGFileName())) {
        tell(r.name + ": " + *why);
        return;
    }
    HelloWorld::setWatchedRecording(std::make_shared<RunRecording>(r.recording));
    // Pushed: the watched run's Home and Back pop back to this list.
    Director::getInstance()->pushScene(HelloWorld::scene());
}

void ReplaysScene::saveCopy(std::size_t i) {
    if (i >= replays_.size())
        return;
    std::string error;
    const std::string path = exportReplay(replays_[i], error);
    tell(path.empty() ? "No copy saved: " + error : "Saved a copy: " + path);
}

void ReplaysScene::askToDelete(std::size_t i) {
    if (i >= replays_.size() || getChildOfType<ConfirmPanel>())
        return;
    const StoredReplay replay = replays_[i];
    const std::size_t page = page_;
    addChild(ConfirmPanel::create(
                 "Delete " + replay.name + "?", {menu_},
                 [replay, page] {
                     std::string error;
                     const std::string news = deleteReplay(replay, error)
                                                  ? replay.name + " deleted"
                                                  : replay.name + " not deleted: " + error;
                     Director::getInstance()->replaceScene(ReplaysScene::sceneAt(page, news));
                 }),
             ConfirmPanel::kZOrder);
}

std::size_t ReplaysScene::pageCount() const {
    return std::max<std::size_t>(1, (replays_.size() + kRowsPerPage - 1) / kRowsPerPage);
}

void ReplaysScene::turnPage(int step) {
    const std::size_t pages = pageCount();
    if (pages < 2)
        return;
    const auto next =
        (static_cast<long>(page_) + step + static_cast<long>(pages)) % static_cast<long>(pages);
    Director::getInstance()->replaceScene(sceneAt(static_cast<std::size_t>(next), ""));
}

std::size_t ReplaysScene::rowOf(const MenuItem* item) const {
    for (const auto& [rowItem, row] : itemRows_) {
        if (rowItem == item)
            return row;
    }
    return replays_.size();
}

bool ReplaysScene::keyPressed(Key key, bool repeat) {
    if (key != Key::Delete || repeat || getChildOfType<ConfirmPanel>())
        return false;
    askToDelete(rowOf(focus_->getFocusedItem()));
    return true;
}
