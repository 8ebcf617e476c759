#include "frontend/NamePrompt.h"

#include <cctype>

#include "engine/scene/Layer.h"
#include "engine/scene/LayerGradient.h"
#include "frontend/FrameButton.h"
#include "online/BoardClient.h"

using namespace engine;

namespace {
// Dims the screen beneath, so it is plain the buttons there are asleep.
constexpr Color4B kShade{20, 24, 48, 220};
constexpr Color4B kBox{34, 40, 72, 250};
constexpr Vec2 kBoxAt{80, 80};
constexpr Size kBoxSize{320, 170};
constexpr Color4B kLine{255, 255, 255, 60};
constexpr Color3B kText{255, 255, 255};
constexpr Color3B kProblem{255, 150, 130};
constexpr Vec2 kQuestionAt{240, 222};
constexpr float kQuestionScale = 0.6f;
constexpr Vec2 kFieldAt{130, 176};
constexpr Size kLineSize{230, 30};
constexpr float kFieldScale = 0.55f;
constexpr Vec2 kProblemAt{240, 140};
constexpr float kProblemScale = 0.4f;
constexpr Vec2 kOkAt{190, 104};
constexpr Vec2 kCancelAt{300, 104};
constexpr float kButtonScale = 0.6f;
// Before the panel's focus and back key, which come before the screen's: the
// field takes the typing, Enter and Escape first.
constexpr int kFieldKeyPriority = -10;
constexpr int kKeyPriority = -5;
}  // namespace

NamePrompt* NamePrompt::create(const std::string& name, const std::vector<Menu*>& covered,
                               std::function<void(const std::string&)> done) {
    return createInitialized<NamePrompt>(
        [&](NamePrompt& prompt) { return prompt.initWithName(name, covered, std::move(done)); });
}

bool NamePrompt::initWithName(const std::string& name, const std::vector<Menu*>& covered,
                              std::function<void(const std::string&)> done) {
    if (!Node::init())
        return false;
    done_ = std::move(done);
    covered_.cover(covered);
    addChild(LayerGradient::create(kShade, kShade), 0);
    // The question stands on a box of its own, clear of the rows beneath.
    auto* box = LayerColor::create(kBox, kBoxSize.width, kBoxSize.height);
    box->setPosition(kBoxAt);
    addChild(box, 0);

    LabelBMFont* question = mainFontLabel("Your name on the world board", kQuestionAt);
    question->setScale(kQuestionScale);
    addChild(question, 1);

    // The line the name is typed on.
    auto* line = LayerColor::create(kLine, kLineSize.width, kLineSize.height);
    line->setPosition(kFieldAt.x - 10, kFieldAt.y - kLineSize.height / 2);
    addChild(line, 1);
    field_ = TextField::create("MainFont.fnt", online::kMaxNameLength, kFieldKeyPriority);
    field_->setPosition(kFieldAt);
    field_->setScale(kFieldScale);
    field_->setText(name);
    field_->setSubmit([this](const std::string& typed) { submit(typed); });
    field_->setCancel([this] { cancel(); });
    // The reason a name was refused goes once the name changes.
    field_->setChange([this] { problem_->setString(""); });
    addChild(field_, 2);

    problem_ = mainFontLabel("", kProblemAt);
    problem_->setScale(kProblemScale);
    problem_->setColor(kProblem);
    addChild(problem_, 1);

    ok_ = textButton("OK", kOkAt, kButtonScale, kText, [this](Ref*) { submit(field_->getText()); });
    cancel_ = textButton("Cancel", kCancelAt, kButtonScale, kText, [this](Ref*) { cancel(); });
    Menu* menu = Menu::create(ok_, cancel_);
    menu->setPosition(0, 0);
    addChild(menu, 1);
    addFrontEndInput(
        this, {menu}, ok_, [this] { cancel(); }, kKeyPriority);
    return true;
}

void NamePrompt::submit(const std::string& typed) {
    if (closed_)
        return;
    std::string why;
    const auto name = online::boardPlayerName(typed, &why);
    if (!name) {
        // Said as the board would say it, with a capital.
        if (!why.empty())
            why[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(why[0])));
        problem_->setString(why);
        return;
    }
    // The action may replace the screen; the panel is gone first either way.
    const RefPtr<NamePrompt> keep(this);
    close();
    if (done_)
        done_(*name);
}

void NamePrompt::cancel() {
    if (closed_)
        return;
    const RefPtr<NamePrompt> keep(this);
    close();
}

void NamePrompt::close() {
    closed_ = true;
    covered_.uncover();
    removeFromParent();
}
