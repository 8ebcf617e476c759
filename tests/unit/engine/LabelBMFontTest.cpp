// Bitmap-font labels and the .fnt reader. The fixture font "tiny.fnt" has a
// 64 x 32 page, a line height of 20 px and three glyphs: A (advance 14),
// B (advance 12, xoffset 1), V (advance 14), a space (advance 8) and one
// kerning pair A-V of -4. At content scale 2 every pixel is half a point.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TempDir.h"
#include "engine/base/Log.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "engine/resources/BMFont.h"
#include "engine/resources/FileUtils.h"
#include "engine/scene/LabelBMFont.h"
#include "support/EngineFixture.h"

namespace engine {
namespace {

// Points the shared FileUtils at the fixtures with "fonts" as search path, so the bare name
// "tiny.fnt" is found. These settings outlive a test, which is why TearDown puts the defaults
// back.
class LabelBMFontTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        FileUtils::getInstance().setAssetRoots({VELKARO_FIXTURES_DIR});
        FileUtils::getInstance().setSearchPaths({"fonts"});
    }
    void TearDown() override {
        // Emptied so that no font loaded through the fixture paths stays cached for a later test
        // that uses other roots.
        BMFontCache::getInstance()->removeAll();
        FileUtils::getInstance().setAssetRoots({FileUtils::defaultAssetRoot()});
        FileUtils::getInstance().setSearchPaths({});
        EngineTest::TearDown();
    }

    /// The label drawn with its origin at (0, 0) of the world.
    static RenderQueue drawn(LabelBMFont* label) {
        // Changes the label itself, so a test that cares about the default anchor has to visit the
        // label on its own instead of calling this.
        label->setAnchorPoint({0, 0});
        RenderQueue q;
        label->visit(q, AffineTransform::identity(), 1.0f);
        return q;
    }
};

struct LayoutCase {
    const char* what;
    const char* text;
    float width, height;  // points
    std::size_t quads;
};

// Each text is measured in points and its glyphs are counted twice, once by the label and once by
// what it draws.
TEST_F(LabelBMFontTest, LaysOutWidthsHeightsAndGlyphs) {
    // Sizes are summed in pixels and halved: "AB" is (14 + 12) / 2 = 13, "AV" is (14 - 4 + 14) / 2
    // = 12, and "A B" is (14 + 8 + 12) / 2 = 17. A skipped character does not break the pair
    // around it, so "A?V" is also 12, while a newline does. Each line adds 20 / 2 = 10 to the
    // height, and the width is that of the widest line.
    const LayoutCase cases[] = {
        {"advances add up", "AB", 13, 10, 2},
        {"kerning pulls V towards A", "AV", 12, 10, 2},
        {"kerning is ordered", "VA", 14, 10, 2},
        {"a space advances without a quad", "A B", 17, 10, 2},
        {"an unknown glyph is skipped", "A?B", 13, 10, 2},
        {"skipping keeps the kerning pair", "A?V", 12, 10, 2},
        {"an unknown UTF-8 letter is skipped", "A\xC3\xA9", 7, 10, 1},
        {"malformed UTF-8 is skipped", "A\xC3", 7, 10, 1},
        {"a newline starts a line", "AB\nA", 13, 20, 3},
        {"the widest line counts", "A\nAB", 13, 20, 3},
        {"kerning does not cross lines", "A\nV", 7, 20, 2},
        {"no text, no size", "", 0, 0, 0},
    };
    for (const LayoutCase& c : cases) {
        LabelBMFont* label = LabelBMFont::create(c.text, "tiny.fnt");
        // Guards the empty-text case, whose zero size and zero quads would look the same with no
        // font loaded.
        ASSERT_TRUE(label->hasFont());
        EXPECT_FLOAT_EQ(label->getContentSize().width, c.width) << c.what;
        EXPECT_FLOAT_EQ(label->getContentSize().height, c.height) << c.what;
        EXPECT_EQ(label->quadCount(), c.quads) << c.what;
        // A quad is drawn as two triangles, hence six indices.
        EXPECT_EQ(drawn(label).indices().size(), c.quads * 6) << c.what;
    }
}

TEST_F(LabelBMFontTest, GlyphQuadsUseFontMetricsInPoints) {
    LabelBMFont* label = LabelBMFont::create("AB\nV", "tiny.fnt");
    const RenderQueue q = drawn(label);
    // Three glyphs of four corners each; the newline adds none. The loop below indexes up to
    // vertex 11, so a wrong count has to stop the test here.
    ASSERT_EQ(q.vertices().size(), 12u);
    struct Expect {
        const char* glyph;
        Rect points;  // x, y of the bottom-left corner, size
        // Texture corners as fractions of the 64 x 32 page: u0, v0 is the glyph's top-left and u1,
        // v1 its bottom-right. B spans pixels 16 to 26, which makes it 10 px or 5 points wide.
        float u0, v0, u1, v1;
    };
    // Two lines of 10 points; a glyph's top is its yoffset (1 point) below its line's top.
    const Expect want[] = {
        {"A", {0, 11, 6, 8}, 0, 0, 12 / 64.0f, 16 / 32.0f},
        {"B", {7.5f, 11, 5, 8}, 16 / 64.0f, 0, 26 / 64.0f, 16 / 32.0f},
        {"V", {0, 1, 6, 8}, 32 / 64.0f, 8 / 32.0f, 44 / 64.0f, 24 / 32.0f},
    };
    // Points grow upwards from the bottom of the text. The first line's top is at 20, so A's top
    // is 19 and its bottom 19 - 8 = 11; V is on the second line, one line lower, at 1. B starts at
    // A's advance of 7 plus its own offset of 0.5, giving 7.5.
    for (int i = 0; i < 3; ++i) {
        const Vertex* v = &q.vertices()[i * 4];  // bottom-left, bottom-right, top-right, top-left
        const Expect& e = want[i];
        EXPECT_FLOAT_EQ(v[0].position.x, e.points.minX()) << e.glyph;
        EXPECT_FLOAT_EQ(v[0].position.y, e.points.minY()) << e.glyph;
        EXPECT_FLOAT_EQ(v[2].position.x, e.points.maxX()) << e.glyph;
        EXPECT_FLOAT_EQ(v[2].position.y, e.points.maxY()) << e.glyph;
        // Page coordinates grow downwards, so the top-left vertex carries u0, v0 and the
        // bottom-right one u1, v1. Two opposite corners are enough to fix the rectangle.
        EXPECT_FLOAT_EQ(v[3].u, e.u0) << e.glyph;
        EXPECT_FLOAT_EQ(v[3].v, e.v0) << e.glyph;
        EXPECT_FLOAT_EQ(v[1].u, e.u1) << e.glyph;
        EXPECT_FLOAT_EQ(v[1].v, e.v1) << e.glyph;
    }
}

TEST_F(LabelBMFontTest, AnchorScaleColourAndOpacity) {
    LabelBMFont* label = LabelBMFont::create("AB", "tiny.fnt");
    EXPECT_EQ(label->getAnchorPoint(), Vec2(0.5f, 0.5f));
    label->setPosition(100, 50);
    label->setScale(2);
    label->setColor({10, 20, 30});
    label->setOpacity(128);
    RenderQueue q;
    label->visit(q, AffineTransform::identity(), 1.0f);
    ASSERT_EQ(q.vertices().size(), 8u);
    // 13 x 10 points, centred on (100, 50) and doubled: A starts at 100 - 13.
    EXPECT_FLOAT_EQ(q.vertices()[0].position.x, 87);
    // The doubled label is 20 points high, so its bottom is at 50 - 10 = 40. A's lower edge lies
    // 10 - 1 - 8 = 1 point above that before scaling, and 2 after, giving 42.
    EXPECT_FLOAT_EQ(q.vertices()[0].position.y, 50 - 10 + 2 * 1);
    // Opacity ends up in the vertex alpha alone; the colour channels are not multiplied by it.
    for (const Vertex& v : q.vertices())
        EXPECT_EQ(v.color, (Color4B{10, 20, 30, 128}));
}

TEST_F(LabelBMFontTest, SetStringRelaysOut) {
    LabelBMFont* label = LabelBMFont::create("A", "tiny.fnt");
    label->setString("AV AB");
    EXPECT_EQ(label->getString(), "AV AB");
    // The terms are A, the A-V kerning, V, the space, A and B: 58 px, or 29 points. The space has
    // no quad, so five characters give four.
    EXPECT_FLOAT_EQ(label->getContentSize().width, (14 - 4 + 14 + 8 + 14 + 12) / 2.0f);
    EXPECT_EQ(label->quadCount(), 4u);
    // Clearing the text must bring the height down to zero as well, not leave the height of one
    // blank line.
    label->setString("");
    EXPECT_EQ(label->getContentSize(), Size(0, 0));
    EXPECT_TRUE(drawn(label).vertices().empty());
}

TEST_F(LabelBMFontTest, PageComesFromTheFontsFolderAndDrawsInOneCall) {
    HeadlessBackend backend;
    backend.init(BackendConfig{});
    director()->setBackend(&backend);
    {
        // Named with its folder: the page is found beside the font, not through
        // the search path.
        FileUtils::getInstance().setSearchPaths({});
        LabelBMFont* label = LabelBMFont::create("ABV", "fonts/tiny.fnt");
        const RenderQueue q = drawn(label);
        // All three glyphs come from the same page, so they must share a single batch. The lookup
        // of batches()[0] below depends on there being one.
        ASSERT_EQ(q.drawCalls(), 1);
        // Drawing with the placeholder would also take one call, so the handle is checked to prove
        // that the real page was loaded.
        EXPECT_NE(q.batches()[0].texture, TextureCache::getInstance()->placeholder()->handle());
        Texture* page =
            TextureCache::getInstance()->textureForKey(VELKARO_FIXTURES_DIR "/fonts/tiny.png");
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(q.batches()[0].texture, page->handle());
        EXPECT_EQ(page->pixelsWide(), 64);
    }
    // The backend is a local object, so the director lets go of it and the cached textures are
    // removed before it goes out of scope.
    director()->reset();
    TextureCache::getInstance()->removeAllTextures();
}

TEST_F(LabelBMFontTest, TheGameFontReadsAndMeasures) {
    // Replaces the fixture paths from SetUp with the game's own assets; TearDown restores the
    // defaults afterwards.
    FileUtils::getInstance().setAssetRoots({VELKARO_SOURCE_DIR "/assets"});
    FileUtils::getInstance().setSearchPaths({"hd"});
    LogCapture logs;
    LabelBMFont* label = LabelBMFont::create("00", "MainFont.fnt");
    ASSERT_TRUE(label->hasFont());
    // "0" advances 31 px; the HUD's countdown is two of them.
    EXPECT_FLOAT_EQ(label->getContentSize().width, 31);
    EXPECT_FLOAT_EQ(label->getContentSize().height, 27);
    label->setString("Total Spin 3");
    // Twelve characters, two of them spaces that advance without a quad.
    EXPECT_EQ(label->quadCount(), 10u);
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(logs.lines().empty()) << logs.lines().front();
}

struct BadFont {
    const char* what;
    const char* text;
    const char* reason;  // part of the log line
};

// A font with one bad line is rejected whole: the label keeps its text but has no size and draws
// nothing, and the single log line names both the file and the reason.
TEST_F(LabelBMFontTest, UnreadableFontsLeaveAnEmptyLabelAndOneLogLine) {
    // A valid start for the cases that are about one glyph or kerning line. It defines A, so the
    // label "AB" would draw something if the good part of a rejected font were kept.
    const std::string head =
        "common lineHeight=20 base=16 scaleW=64 scaleH=32 pages=1\npage id=0 file=\"tiny.png\"\n";
    const std::string glyph =
        "char id=65 x=0 y=0 width=12 height=16 xoffset=0 yoffset=2 "
        "xadvance=14 page=0\n";
    // Several values sit just past a limit: 1114112 is one above the highest Unicode code point,
    // 1114111. The glyph at x = 60 with width 12 would end at 72 on a page 64 wide, and the one at
    // y = 30 with height 16 at 46 on a page 32 high.
    const BadFont cases[] = {
        {"empty file", "", "no common line"},
        {"no page", "common lineHeight=20 scaleW=64 scaleH=32\n", "no page line"},
        {"char before common",
         "char id=65 x=0 y=0 width=1 height=1 xoffset=0 yoffset=0 "
         "xadvance=1\n",
         "line 1: char before common"},
        {"two pages", "common lineHeight=20 scaleW=64 scaleH=32 pages=2\n", "one page"},
        {"second page line",
         "common lineHeight=20 scaleW=64 scaleH=32\npage id=0 file=\"a.png\"\n"
         "page id=1 file=\"b.png\"\n",
         "line 3"},
        {"page outside the font's folder",
         "common lineHeight=20 scaleW=64 scaleH=32\npage id=0 file=\"../x.png\"\n", "page file"},
        {"absolute page", "common lineHeight=20 scaleW=64 scaleH=32\npage id=0 file=\"/x.png\"\n",
         "page file"},
        {"negative line height", "common lineHeight=-5 scaleW=64 scaleH=32\n", "lineHeight"},
        {"page of no size", "common lineHeight=20 scaleW=0 scaleH=32\n", "scaleW"},
        {"huge page", "common lineHeight=20 scaleW=100000 scaleH=32\n", "scaleW"},
        {"unterminated quote", "common lineHeight=20 scaleW=64 scaleH=32\npage id=0 file=\"a.png\n",
         "unterminated"},
        {"not a number", "common lineHeight=twenty scaleW=64 scaleH=32\n", "not a number"},
        {"trailing junk", "common lineHeight=20px scaleW=64 scaleH=32\n", "not a number"},
        {"number beyond 64 bits", "common lineHeight=99999999999999999999 scaleW=64 scaleH=32\n",
         "not a number"},
        {"negative width",
         "char id=65 x=0 y=0 width=-12 height=16 xoffset=0 yoffset=2 xadvance=14\n",
         "width out of range"},
        {"id beyond Unicode",
         "char id=1114112 x=0 y=0 width=1 height=1 xoffset=0 yoffset=0 "
         "xadvance=1\n",
         "id out of range"},
        {"glyph past the right edge",
         "char id=65 x=60 y=0 width=12 height=16 xoffset=0 "
         "yoffset=2 xadvance=14\n",
         "outside the page"},
        {"glyph past the bottom",
         "char id=65 x=0 y=30 width=1 height=16 xoffset=0 yoffset=2 "
         "xadvance=14\n",
         "outside the page"},
        {"missing advance", "char id=65 x=0 y=0 width=1 height=1 xoffset=0 yoffset=0\n",
         "missing xadvance"},
        {"glyph on another page",
         "char id=65 x=0 y=0 width=1 height=1 xoffset=0 yoffset=0 "
         "xadvance=1 page=1\n",
         "page out of range"},
        {"huge offset",
         "char id=65 x=0 y=0 width=1 height=1 xoffset=100000 yoffset=0 "
         "xadvance=1\n",
         "xoffset out of range"},
        {"kerning amount out of range", "kerning first=65 second=66 amount=-99999\n",
         "amount out of range"},
    };
    test::TempDir dir;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const BadFont& c = cases[i];
        // Cases that start with a glyph or kerning line are about those lines.
        const std::string body = c.text;
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix.
        const bool aboutGlyphs = body.rfind("char", 0) == 0 || body.rfind("kerning", 0) == 0;
        // The "char before common" case also starts with a glyph line but must stay without the
        // head, or its glyph would no longer come first. Comparing with a std::string compares the
        // characters rather than two pointers.
        const bool needsHead = aboutGlyphs && c.what != std::string("char before common");
        // A name of its own for each case keeps the font cache from answering with an earlier
        // case's font, and lets the log check tell the files apart.
        const std::string name = "bad" + std::to_string(i) + ".fnt";
        dir.write(name, needsHead ? head + glyph + body : body);
        LogCapture logs;
        LabelBMFont* label = LabelBMFont::create("AB", dir.file(name));
        EXPECT_FALSE(label->hasFont()) << c.what;
        EXPECT_EQ(label->getContentSize(), Size(0, 0)) << c.what;
        EXPECT_EQ(label->getString(), "AB") << c.what;
        EXPECT_TRUE(drawn(label).vertices().empty()) << c.what;
        // Must stop the test on failure, since the next checks read the first line.
        ASSERT_EQ(logs.lines().size(), 1u) << c.what;
        EXPECT_NE(logs.lines()[0].find(c.reason), std::string::npos)
            << c.what << ": " << logs.lines()[0];
        EXPECT_NE(logs.lines()[0].find(name), std::string::npos) << c.what;
    }
}

TEST_F(LabelBMFontTest, MissingFontFileLogsOnce) {
    LogCapture logs;
    LabelBMFont* label = LabelBMFont::create("AB", "nowhere.fnt");
    EXPECT_FALSE(label->hasFont());
    // Changing the text and drawing after the failed load must not log the missing file again.
    label->setString("CD");
    EXPECT_TRUE(drawn(label).vertices().empty());
    ASSERT_EQ(logs.lines().size(), 1u);
    EXPECT_NE(logs.lines()[0].find("nowhere.fnt"), std::string::npos);
}

TEST(BMFontParse, ToleratesWhatWritersVaryIn) {
    // CRLF endings, unknown tags and keys, tabs, a duplicate glyph (the last wins)
    // and a page line before common.
    const std::string text =
        "info face=\"Odd Font\" size=8\r\n"
        "page id=0 file=\"sub/page one.png\"\r\n"
        "common\tlineHeight=10 base=8 scaleW=16 scaleH=16 pages=1 future=7\r\n"
        "weird tag=1\r\n"
        "char id=65 x=0 y=0 width=4 height=4 xoffset=0 yoffset=0 xadvance=5 extra\r\n"
        "char id=65 x=4 y=4 width=4 height=4 xoffset=0 yoffset=0 xadvance=6\r\n"
        "kerning first=65 second=65 amount=-1\r\n";
    BMFontData font;
    std::string error;
    ASSERT_TRUE(parseBMFont(text, font, error)) << error;
    // The parser reports raw pixels; the halving seen in the label tests happens after parsing.
    EXPECT_EQ(font.lineHeight, 10);
    EXPECT_EQ(font.pageFile, "sub/page one.png");
    // Both lines for id 65 collapse into one glyph, and x = 4 with advance 6 shows that the later
    // one replaced the earlier.
    ASSERT_EQ(font.glyphs.size(), 1u);
    EXPECT_EQ(font.glyphs.at(65).x, 4);
    EXPECT_EQ(font.glyphs.at(65).xAdvance, 6);
    EXPECT_EQ(font.kerning.at(BMFontData::kerningKey(65, 65)), -1);
}

TEST(BMFontParse, BoundsTheLineCount) {
    std::string text = "common lineHeight=10 scaleW=16 scaleH=16\npage id=0 file=\"p.png\"\n";
    // Blank lines are harmless in themselves, but with the two lines above they take the text past
    // the limit, so the count alone causes the failure.
    text.append(kMaxBMFontLines, '\n');
    BMFontData font;
    std::string error;
    EXPECT_FALSE(parseBMFont(text, font, error));
    EXPECT_NE(error.find("lines"), std::string::npos) << error;
    // The page line was valid and came second, yet nothing from it may reach the caller's font
    // when parsing fails.
    EXPECT_TRUE(font.pageFile.empty());
}

}  // namespace
}  // namespace engine
