#include "frontend/ConfirmPanel.h"

#include "engine/scene/LayerGradient.h"
#include "frontend/FrameButton.h"
#include "frontend/FrontEndInput.h"

using namespace engine;

namespace {
// Dims the screen beneath, so it is plain the buttons there are asleep.
constexpr Color4B kShade{20, 24, 48, 210};
constexpr Vec2 kQuestionAt{240, 200};
constexpr Vec2 kYesAt{170, 130};
constexpr Vec2 kNoAt{310, 130};
// Before the focus and the back key of the screen beneath: Escape answers No,
// and the screen has nothing to focus now.
constexpr int kKeyPriority = -5;
}  // namespace

ConfirmPanel* ConfirmPanel::create(const std::string& question, const std::vector<Menu*>& covered,
                                   std::function<void()> yes) {
    return createInitialized<ConfirmPanel>([&](ConfirmPanel& panel) {
        return panel.initWithQuestion(question, covered, std::move(yes));
    });
}

bool ConfirmPanel::initWithQuestion(const std::string& question, const std::vector<Menu*>& covered,
                                    std::function<void()> yes) {
    if (!Node::init())
        return false;
    onYes_ = std::move(yes);
    covered_.cover(covered);
    addChild(LayerGradient::create(kShade, kShade), 0);
    addChild(mainFontLabel(question, kQuestionAt), 1);
    yes_ = frameButton("Yes", kYesAt, [this](Ref*) { answer(true); });
    no_ = frameButton("No", kNoAt, [this](Ref*) { answer(false); });
    Menu* menu = Menu::create(yes_, no_);
    menu->setPosition(0, 0);
    addChild(menu, 1);
    addFrontEndInput(
        this, {menu}, no_, [this] { answer(false); }, kKeyPriority);
    return true;
}

void ConfirmPanel::answer(bool yes) {
    if (answered_)
        return;
    answered_ = true;
    covered_.uncover();
    // The action may replace the screen; the panel is gone first either way.
    const RefPtr<ConfirmPanel> keep(this);
    removeFromParent();
    if (yes && onYes_)
        onYes_();
}
