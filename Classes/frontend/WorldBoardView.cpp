#include "frontend/WorldBoardView.h"

#include <algorithm>
#include <iterator>

#include "app/SettingsKeys.h"
#include "engine/base/Log.h"
#include "engine/resources/Settings.h"
#include "engine/runtime/Director.h"
#include "frontend/FrameButton.h"
#include "replay/RaceYourBest.h"
#include "scene/HelloWorld.h"
#include "scene/WorldSpecs.h"
#include "vehicles/VehicleSpecs.h"

using namespace engine;

namespace {

constexpr Color3B kText{255, 255, 255};
constexpr Color3B kYou{255, 226, 90};
constexpr Color3B kHeading{200, 240, 230};
constexpr Vec2 kCaptionAt{240, 232};
constexpr float kCaptionScale = 0.5f;
constexpr float kHeadingY = 210;
constexpr float kFirstEntryY = 190;
constexpr float kEntryStep = 19;
constexpr float kRowScale = 0.42f;
constexpr Vec2 kStatusAlone{240, 150};
constexpr Vec2 kStatusUnder{240, 64};
constexpr float kStatusScale = 0.45f;
// Alone it spans the screen; under the entries it keeps clear of the buttons.
constexpr float kStatusWidthAlone = 440, kStatusWidthUnder = 300;
constexpr Vec2 kRaceAt{390, 44};
constexpr float kRaceScale = 0.8f;

// The columns' left ends: rank, name, points, distance, spins, upgrades.
constexpr float kColumns[] = {40, 64, 236, 290, 350, 400};
constexpr const char* kHeadings[] = {"", "Name", "Points", "Distance", "Spins", "Upgrades"};

LabelBMFont* rowLabel(const std::string& text, float x, float y, float scale, Color3B colour) {
    LabelBMFont* label = mainFontLabel(text, {x, y});
    label->setAnchorPoint({0, 0.5f});
    label->setScale(scale);
    label->setColor(colour);
    return label;
}

// The levels the run was driven with, "" when it had none.
std::string upgradesText(const std::array<int, 4>& levels) {
    if (std::all_of(levels.begin(), levels.end(), [](int level) { return level == 0; }))
        return "";
    std::string text;
    for (int level : levels) {
        if (!text.empty())
            text += ' ';
        text += std::to_string(level);
    }
    return text;
}

std::vector<std::string> columnsOf(const online::BoardEntry& entry) {
    return {std::to_string(entry.rank) + ".", entry.you ? entry.name + " (you)" : entry.name,
            std::to_string(entry.total),      std::to_string(entry.distance) + " m",
            std::to_string(entry.spins),      upgradesText(entry.upgrades)};
}

}  // namespace

WorldBoardView* WorldBoardView::create() {
    return createAutoreleased<WorldBoardView>();
}

bool WorldBoardView::init() {
    Node::init();
    vehicle_ = Settings::getInstance().getIntegerForKey(settings_keys::kVehicle, 1);
    if (!isVehicleNumber(vehicle_))
        vehicle_ = 1;
    world_ = storedWorld();
    LabelBMFont* caption = mainFontLabel(
        std::string(vehicleSpec(vehicle_).name) + " - " + worldSpec(world_).name, kCaptionAt);
    caption->setScale(kCaptionScale);
    addChild(caption, 1);
    rowsNode_ = Node::create();
    addChild(rowsNode_, 1);
    status_ = mainFontLabel("", kStatusAlone);
    status_->setScale(kStatusScale);
    addChild(status_, 1);
    race_ = raceTheLeaderButton(kRaceAt, kRaceScale, [this](Ref*) { raceTheLeader(); });
    race_->setVisible(false);
    menu_ = Menu::create(race_);
    menu_->setPosition(0, 0);
    addChild(menu_, 1);
    return true;
}

void WorldBoardView::onEnter() {
    Node::onEnter();
    if (!asked_)
        fetch();
}

void WorldBoardView::onExit() {
    // Nothing comes back for a screen that is gone.
    for (online::Ticket* ticket : {&boardTicket_, &recordingTicket_}) {
        if (*ticket != 0)
            online::cancel(*ticket);
        *ticket = 0;
    }
    // Entered again, it asks again for what was cut off.
    asked_ = !entries_.empty();
    Node::onExit();
}

void WorldBoardView::fetch() {
    asked_ = true;
    if (!online::boardEnabled()) {
        setStatus(kOff);
        return;
    }
    setStatus(kLoading);
    boardTicket_ = online::fetchBoard(vehicle_, world_, kShownEntries,
                                      [this](const online::BoardAnswer& answer) {
                                          boardTicket_ = 0;
                                          showBoard(answer);
                                      });
}

void WorldBoardView::showBoard(const online::BoardAnswer& answer) {
    if (!answer.ok) {
        setStatus("The world board cannot be reached: " + answer.error);
        return;
    }
    const auto shown = std::min<std::ptrdiff_t>(std::ssize(answer.entries), kShownEntries);
    entries_.assign(answer.entries.begin(), answer.entries.begin() + shown);
    rowsNode_->removeAllChildrenWithCleanup();
    if (entries_.empty()) {
        setStatus(kEmpty);
        return;
    }
    for (std::size_t i = 0; i < entries_.size(); ++i)
        showRow(i, kFirstEntryY - kEntryStep * static_cast<float>(i));
    // The upgrades' heading only over levels to show.
    const bool upgraded = std::any_of(entries_.begin(), entries_.end(), [](const auto& entry) {
        return !upgradesText(entry.upgrades).empty();
    });
    for (std::size_t c = 0; c < std::size(kColumns) - (upgraded ? 0 : 1); ++c)
        rowsNode_->addChild(rowLabel(kHeadings[c], kColumns[c], kHeadingY, kRowScale, kHeading));
    setStatus("");
    race_->setVisible(!entries_.front().id.empty());
}

void WorldBoardView::showRow(std::size_t i, float y) {
    const std::vector<std::string> columns = columnsOf(entries_[i]);
    const Color3B colour = entries_[i].you ? kYou : kText;
    for (std::size_t c = 0; c < std::size(kColumns); ++c)
        rowsNode_->addChild(rowLabel(columns[c], kColumns[c], y, kRowScale, colour));
}

std::string WorldBoardView::rowText(std::size_t i) const {
    std::string text;
    for (const std::string& column : columnsOf(entries_.at(i))) {
        if (!text.empty())
            text += " | ";
        text += column;
    }
    return text;
}

void WorldBoardView::setStatus(const std::string& text) {
    status_->setString(text);
    status_->setPosition(entries_.empty() ? kStatusAlone : kStatusUnder);
    // A long answer of the board is drawn smaller, never past the screen.
    const float width = status_->getContentSize().width;
    const float room = entries_.empty() ? kStatusWidthAlone : kStatusWidthUnder;
    status_->setScale(width * kStatusScale > room ? room / width : kStatusScale);
}

void WorldBoardView::raceTheLeader() {
    if (entries_.empty() || entries_.front().id.empty() || recordingTicket_ != 0)
        return;
    setStatus("Fetching the leader's run…");
    recordingTicket_ =
        online::fetchRecording(entries_.front().id, [this](const online::RecordingAnswer& answer) {
            recordingTicket_ = 0;
            raceRecording(answer);
        });
}

void WorldBoardView::raceRecording(const online::RecordingAnswer& answer) {
    if (!answer.ok) {
        setStatus("The leader's run cannot be fetched: " + answer.error);
        return;
    }
    std::string why;
    if (!prepareRaceTheLeader(answer.bytes, vehicle_, world_, why)) {
        log("the leader's run cannot be raced: %s", why.c_str());
        setStatus("The leader's run cannot be raced: " + why);
        return;
    }
    // The run stands alone: Home from it goes to the vehicle selection.
    Director::getInstance()->replaceStack(HelloWorld::scene());
}
