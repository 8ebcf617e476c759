// The text field as the player types into it: typed text, Backspace, Enter
// and Escape through the director, the limit in characters, what does not
// show, and text input switched on only while the field runs.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/base/Utf8.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "engine/resources/BMFont.h"
#include "engine/resources/FileUtils.h"
#include "engine/runtime/EngineLifecycle.h"
#include "engine/runtime/KeyDispatcher.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TextField.h"
#include "support/EngineFixture.h"
#include "support/TestNames.h"

using namespace engine;

namespace {

InputEvent typed(std::string_view text) {
    return InputEvent::textInput(text);
}
InputEvent press(Key key) {
    return InputEvent::keyPress(key, true);
}

struct TypingCase {
    const char* name;
    std::size_t maxCharacters;
    std::vector<InputEvent> events;
    std::string text;                      // in the field at the end
    std::optional<std::string> submitted;  // what Enter handed on
    bool cancelled = false;
};

const TypingCase kTypingCases[] = {
    {"letters typed one by one", 16, {typed("A"), typed("n"), typed("a")}, "Ana", {}},
    {"a burst of text at once", 16, {typed("Ana B")}, "Ana B", {}},
    {"backspace takes the last letter", 16, {typed("Anx"), press(Key::Backspace)}, "An", {}},
    {"backspace on nothing", 16, {press(Key::Backspace), typed("a")}, "a", {}},
    {"backspace takes a whole code point",
     16,
     {typed("Jo\xC3\xA9"), press(Key::Backspace)},
     "Jo",
     {}},
    {"a four-byte character counts once",
     3,
     {typed("a\xF0\x9F\x9A\x97"
            "bc")},
     "a\xF0\x9F\x9A\x97"
     "b",
     {}},
    {"the limit stops typing", 4, {typed("abc"), typed("defg")}, "abcd", {}},
    {"room again after backspace", 2, {typed("ab"), press(Key::Backspace), typed("xy")}, "ax", {}},
    {"controls are left out",
     16,
     {typed("a\tb\x7F"
            "c\xC2\x85"
            "d")},
     "abcd",
     {}},
    {"invisible characters are left out",
     16,
     {typed("a\xE2\x80\x8B"
            "b\xEF\xBB\xBF")},
     "ab",
     {}},
    {"malformed UTF-8 stops at the bad byte",
     16,
     {typed("ab\xC3"
            "cd")},
     "ab",
     {}},
    {"an overlong form is refused",
     16,
     {typed("\xC0\xAF"
            "a")},
     "",
     {}},
    {"enter hands the text on", 16, {typed("Ana"), press(Key::Enter)}, "Ana", "Ana"},
    {"enter on nothing hands on nothing", 16, {press(Key::Enter)}, "", ""},
    {"escape gives up", 16, {typed("Ana"), press(Key::Escape)}, "Ana", {}, true},
};

class TextFieldTest : public EngineTest, public ::testing::WithParamInterface<TypingCase> {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        FileUtils::getInstance().setAssetRoots({VELKARO_FIXTURES_DIR});
        FileUtils::getInstance().setSearchPaths({"fonts"});
        backend.init(BackendConfig{});
        attachBackend(backend);
    }
    void TearDown() override {
        stopEngine(backend);
        BMFontCache::getInstance()->removeAll();
        FileUtils::getInstance().setAssetRoots({FileUtils::defaultAssetRoot()});
        FileUtils::getInstance().setSearchPaths({});
        EngineTest::TearDown();
    }
    /// A field running alone in a scene.
    TextField* runField(std::size_t maxCharacters) {
        TextField* field = TextField::create("tiny.fnt", maxCharacters, -10);
        field->setSubmit([this](const std::string& text) { submitted = text; });
        field->setCancel([this] { cancelled = true; });
        Scene* scene = Scene::create();
        scene->addChild(field);
        director()->runWithScene(scene);
        frames(1);
        return field;
    }
    HeadlessBackend backend;
    std::optional<std::string> submitted;
    bool cancelled = false;
};

TEST_P(TextFieldTest, TypesWhatShowsUpToItsLimit) {
    const TypingCase& c = GetParam();
    TextField* field = runField(c.maxCharacters);
    for (const InputEvent& event : c.events)
        director()->queueEvent(event);
    frames(1);
    EXPECT_EQ(field->getText(), c.text);
    EXPECT_EQ(field->label()->getString(), c.text + std::string(TextField::kCaret));
    EXPECT_EQ(submitted, c.submitted);
    EXPECT_EQ(cancelled, c.cancelled);
}

INSTANTIATE_TEST_SUITE_P(Typing, TextFieldTest, ::testing::ValuesIn(kTypingCases),
                         [](const auto& info) { return testName(info.param.name); });

// A key handler after the field: what the field leaves it.
struct Behind : KeyHandler {
    std::vector<Key> keys;
    bool keyPressed(Key key, bool) override {
        keys.push_back(key);
        return true;
    }
};

TEST_F(TextFieldTest, TakesTheTypingKeysAndLeavesTheFocusKeysToTheMenus) {
    runField(16);
    Behind behind;
    director()->getKeyDispatcher()->addHandler(&behind, 0, nullptr);
    for (Key key : {Key::G, Key::Space, Key::Enter, Key::Escape, Key::Down, Key::Tab, Key::Left})
        director()->queueEvent(press(key));
    frames(1);
    director()->getKeyDispatcher()->removeHandler(&behind);
    EXPECT_EQ(behind.keys, (std::vector<Key>{Key::Down, Key::Tab, Key::Left}));
}

TEST_F(TextFieldTest, TextInputIsOnOnlyWhileTheFieldRuns) {
    EXPECT_FALSE(backend.textInputOn());
    TextField* field = runField(16);
    EXPECT_TRUE(backend.textInputOn());
    field->removeFromParent();
    EXPECT_FALSE(backend.textInputOn());
    // Gone, it takes nothing: the text reaches no one.
    director()->queueEvent(typed("a"));
    frames(1);
}

TEST_F(TextFieldTest, SetTextKeepsWhatTypingWouldKeep) {
    TextField* field = runField(4);
    field->setText("a\nbcdef");
    EXPECT_EQ(field->getText(), "abcd");
}

struct CutCase {
    const char* text;
    std::size_t kept;  // bytes the event keeps
};

TEST(TextInputEvent, KeepsWholeCodePointsOnly) {
    const std::string ascii(40, 'a');
    // 31 bytes of room: ten three-byte characters and one byte left over.
    std::string threeByte;
    for (int i = 0; i < 11; ++i)
        threeByte += "\xE2\x82\xAC";
    const CutCase cases[] = {
        {"abc", 3},
        {ascii.c_str(), InputEvent::kTextBytes - 1},
        {threeByte.c_str(), 30},
    };
    for (const CutCase& c : cases) {
        const InputEvent event = InputEvent::textInput(c.text);
        EXPECT_EQ(event.type, InputEvent::Type::TextInput);
        EXPECT_EQ(event.typed(), std::string_view(c.text).substr(0, c.kept)) << c.text;
    }
}

TEST(Utf8, CountsAndReadsCodePoints) {
    EXPECT_EQ(codePointCount("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x9A\x97"), 4u);
    EXPECT_EQ(codePointAt("\xE2\x82\xAC", 0), (std::pair<char32_t, std::size_t>{0x20AC, 3}));
    // Cut short, a surrogate, a stray continuation byte.
    for (const char* bad : {"\xE2\x82", "\xED\xA0\x80", "\x80"})
        EXPECT_EQ(codePointAt(bad, 0).second, 0u) << bad;
}

}  // namespace
