#include "frontend/OnlineBoardRow.h"

#include <string>

#include "app/SettingsKeys.h"
#include "engine/base/Log.h"
#include "engine/resources/Settings.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/Menu.h"
#include "frontend/FrameButton.h"
#include "online/BoardClient.h"

using namespace engine;

namespace {

constexpr Color3B kInk{40, 44, 70};
constexpr float kValueScale = 0.5f;
constexpr const char* kNoName = "None yet";

MenuItem* valueText(const std::string& text) {
    return textButton(text, {0, 0}, kValueScale, kInk, nullptr);
}

std::string storedName() {
    return Settings::getInstance().getStringForKey(settings_keys::kBoardName);
}

bool storedOn() {
    return Settings::getInstance().getIntegerForKey(settings_keys::kBoardOnline, 0) == 1;
}

}  // namespace

OnlineBoardRow* OnlineBoardRow::create() {
    return createAutoreleased<OnlineBoardRow>();
}

bool OnlineBoardRow::init() {
    Node::init();
    switch_ = MenuItemToggle::createWithCallback([this](Ref*) { toggle(); }, valueText("On"),
                                                 valueText("Off"), valueText("No board address"));
    name_ = textButton(kNoName, {0, 0}, kValueScale, kInk, [this](Ref*) { askName(nullptr); });
    showStored();
    return true;
}

void OnlineBoardRow::showStored() {
    switch_->setSelectedIndex(storedOn() ? On : Off);
    const std::string name = storedName();
    // The board gave this name to another player: the runs wait for another.
    const std::string taken = online::queueState().nameTaken ? " (taken)" : "";
    setTextButtonText(name_, name.empty() ? kNoName : name + taken);
}

void OnlineBoardRow::toggle() {
    if (storedOn()) {
        online::setBoardOnline(false);
        showStored();
        return;
    }
    // On only with an address.
    if (!online::boardAddressKnown()) {
        logInfo("world board: no address (the setting \"%s\" or --board-url)",
                settings_keys::kBoardUrl);
        switch_->setSelectedIndex(NoAddress);
        return;
    }
    if (!storedName().empty()) {
        online::setBoardOnline(true);
        showStored();
        return;
    }
    // The name is asked once, before the first run goes out under it.
    showStored();
    askName([this] {
        online::setBoardOnline(true);
        showStored();
    });
}

void OnlineBoardRow::askName(std::function<void()> then) {
    if (prompt() || !getParent())
        return;
    // The prompt hands on only names the board takes.
    NamePrompt* panel = NamePrompt::create(storedName(), getParent()->getChildrenOfType<Menu>(),
                                           [this, then = std::move(then)](const std::string& name) {
                                               online::setBoardName(name);
                                               showStored();
                                               if (then)
                                                   then();
                                           });
    getParent()->addChild(panel, NamePrompt::kZOrder);
}

NamePrompt* OnlineBoardRow::prompt() const {
    return getParent() ? getParent()->getChildOfType<NamePrompt>() : nullptr;
}
