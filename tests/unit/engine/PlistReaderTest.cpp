/*
 * Checks that property lists are read into values and written back without loss. Small builders
 * make the XML and the matching values, and captured log lines show that a failure is reported
 * once. The reader gives null for a document it cannot accept; the writer refuses values that the
 * reader could not return equal, and leaves the existing file alone.
 */
#include "engine/resources/PlistReader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "TempDir.h"
#include "engine/base/Log.h"
#include "engine/resources/PlistGeometry.h"

namespace engine {
namespace {

const std::string kFixtures = VELKARO_FIXTURES_DIR "/plist/";

// The length is passed along with the bytes, so the truncated and empty inputs below end exactly
// where their text does.
Value parse(const std::string& xml) {
    return parsePlist(xml.data(), xml.size());
}

std::string wrap(const std::string& body) {
    return "<plist version=\"1.0\">" + body + "</plist>";
}

// The plist element counts as a level too, so the document is one level deeper than the number of
// arrays.
std::string nestedArrays(std::size_t levels) {
    std::string open, close;
    for (std::size_t i = 0; i < levels; ++i) {
        open += "<array>";
        close += "</array>";
    }
    return wrap(open + close);
}

// Builds from the inside out and must match what nestedArrays reads as. The innermost empty array
// is the first level, so the loop starts at 1.
Value nestedValue(std::size_t levels) {
    Value v{ValueArray{}};
    for (std::size_t i = 1; i < levels; ++i)
        v = Value(ValueArray{v});
    return v;
}

TEST(PlistReader, ReadsEveryValueKind) {
    LogCapture logs;
    const Value v = readPlistFile(kFixtures + "every_kind.plist");
    ASSERT_TRUE(v.isDict());
    EXPECT_TRUE(logs.lines().empty());
    EXPECT_EQ(v["text"], Value("Fish & chips <3"));
    EXPECT_EQ(v["spaced"], Value("  kept as is  "));
    EXPECT_EQ(v["empty"], Value(""));
    EXPECT_EQ(v["count"], Value(-42));
    // Too large for 32 bits, so it shows that integers are held in 64.
    EXPECT_EQ(v["big"], Value(std::int64_t{9000000000}));
    EXPECT_EQ(v["ratio"], Value(32.5));
    EXPECT_EQ(v["exponent"], Value(1e-3));
    EXPECT_EQ(v["yes"], Value(true));
    EXPECT_EQ(v["no"], Value(false));
    // Dates and binary data have no kind of their own: both come back as the text in the file, the
    // data still in base64.
    EXPECT_EQ(v["when"], Value("2013-05-01T10:00:00Z"));
    EXPECT_EQ(v["blob"], Value("aGVsbG8="));

    const Value& frame = v["frames"]["Play1.png"];
    EXPECT_EQ(rectFromString(frame["frame"].asString()), Rect(2, 4, 120, 60));
    EXPECT_EQ(pointFromString(frame["offset"].asString()), Vec2(0, -1));
    EXPECT_FALSE(frame["rotated"].asBool());

    const Value& polygons = v["polygons"];
    ASSERT_EQ(polygons.size(), 3u);
    EXPECT_EQ(pointFromString(polygons[0][1].asString()), Vec2(-10.5f, 3));
    EXPECT_TRUE(polygons[1].isArray());
    EXPECT_EQ(polygons[1].size(), 0u);
    EXPECT_TRUE(polygons[2].isDict());
}

TEST(PlistReader, RootMayBeAnyValue) {
    EXPECT_EQ(parse(wrap("<array><integer>1</integer><string>a</string></array>")),
              Value(ValueArray{Value(1), Value("a")}));
    EXPECT_EQ(parse(wrap("<real>0.5</real>")), Value(0.5));
}

TEST(PlistReader, ALaterKeyReplacesAnEarlierOne) {
    const Value v =
        parse(wrap("<dict><key>a</key><integer>1</integer>"
                   "<key>a</key><integer>2</integer></dict>"));
    EXPECT_EQ(v, Value(ValueDict{{"a", Value(2)}}));
}

// A bad number does not spoil the document: it becomes zero of its element's kind, and the good 2
// after it is still read. The five bad ones are trailing letters, nan, a real out of range, an
// empty element and an integer beyond 64 bits. They share one log line that gives their count.
TEST(PlistReader, BadNumbersReadAsZeroWithOneLogLine) {
    LogCapture logs;
    const Value v =
        parse(wrap("<array><integer>12abc</integer><real>nan</real><real>1e999</real>"
                   "<integer/><integer>99999999999999999999</integer><real>2</real></array>"));
    EXPECT_EQ(v,
              Value(ValueArray{Value(0), Value(0.0), Value(0.0), Value(0), Value(0), Value(2.0)}));
    EXPECT_EQ(logs.lines().size(), 1u);
    EXPECT_TRUE(logs.contains("5 numbers"));
}

TEST(PlistReader, NestingUpToTheLimitIsRead) {
    // <plist> plus 255 arrays is 256 levels.
    EXPECT_EQ(parse(nestedArrays(kMaxPlistDepth - 1)), nestedValue(kMaxPlistDepth - 1));
}

struct MalformedCase {
    const char* name;
    std::string xml;
    const char* logged;  // part of the one log line
};

TEST(PlistReader, MalformedDocumentsGiveNullWithOneLogLine) {
    // Broken XML comes first, then well-formed XML that breaks the plist rules. The last two rows
    // go past the depth limit, by one level and by very many; both must end in the same message
    // and not exhaust the stack.
    const MalformedCase cases[] = {
        {"empty input", "", "XML error"},
        {"not XML", "{\"json\": true}", "XML error"},
        {"truncated", "<plist><dict><key>a</key><integer>1</inte", "XML error"},
        {"root is a dict", "<dict><key>a</key><integer>1</integer></dict>", "root element"},
        {"root is html", "<html><body/></html>", "unknown element <html>"},
        {"unknown element", wrap("<dict><key>a</key><float>1</float></dict>"), "<float>"},
        {"key in an array", wrap("<array><key>a</key></array>"), "<key> outside"},
        {"key at the top", wrap("<key>a</key>"), "<key> outside"},
        {"key without value", wrap("<dict><key>a</key></dict>"), "has no value"},
        {"two keys in a row", wrap("<dict><key>a</key><key>b</key></dict>"), "after a <key>"},
        {"value without key", wrap("<dict><integer>1</integer></dict>"), "without a <key>"},
        {"two values", wrap("<integer>1</integer><integer>2</integer>"), "more than one"},
        {"empty plist", wrap(""), "holds no value"},
        {"text in a dict", wrap("<dict>stray<key>a</key><true/></dict>"), "text inside <dict>"},
        {"text in true", wrap("<true>yes</true>"), "text inside <true>"},
        {"element in a string", wrap("<string>a<dict/></string>"), "inside <string>"},
        {"plist in a plist", wrap("<array><plist/></array>"), "<plist> inside"},
        {"too deep", nestedArrays(kMaxPlistDepth), "deeper than 256"},
        {"hostile depth", nestedArrays(100000), "deeper than 256"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture logs;
        EXPECT_TRUE(parse(c.xml).isNull());
        // Must stop the case when the count is wrong, since the message below reads the first
        // line.
        ASSERT_EQ(logs.lines().size(), 1u);
        EXPECT_TRUE(logs.contains(c.logged)) << logs.lines()[0];
    }
}

// The one log line must name the file, whether it is missing or cut short.
TEST(PlistReader, UnreadableFilesGiveNullWithOneLogLine) {
    for (const char* name : {"truncated.plist", "no-such-file.plist"}) {
        SCOPED_TRACE(name);
        LogCapture logs;
        EXPECT_TRUE(readPlistFile(kFixtures + name).isNull());
        ASSERT_EQ(logs.lines().size(), 1u);
        EXPECT_TRUE(logs.contains(name));
    }
}

// Collects values that a careless writer would change. XML readers turn a carriage return into a
// line feed, so it must be written escaped; leading and trailing blanks must stay; 0.1 needs
// enough digits to read back as the same double; and the integers are the two ends of the 64-bit
// range.
Value trickyValue() {
    return Value(ValueDict{
        {"markup", Value("a<b>&c]]>\"'")},
        {"line ends", Value("one\r\ntwo\rthree\n")},
        {"spaces", Value("  \t spaced  ")},
        {"unicode", Value("\xc3\xbc \xe2\x82\xac \xf0\x9d\x84\x9e")},
        {"", Value("empty key")},
        {"<&>",
         Value(ValueArray{Value(true), Value(false), Value(ValueDict{}), Value(ValueArray{})})},
        {"numbers", Value(ValueArray{Value(INT64_MIN), Value(INT64_MAX), Value(0.1), Value(-0.0),
                                     Value(1e-300), Value(1.7976931348623157e308)})},
    });
}

TEST(PlistWriter, WhatIsWrittenIsReadBackEqual) {
    test::TempDir dir;
    const Value v = trickyValue();
    ASSERT_TRUE(writePlistFile(v, dir.file("out.plist")));
    EXPECT_EQ(readPlistFile(dir.file("out.plist")), v);
    // No temporary file may be left beside the finished one.
    EXPECT_FALSE(std::filesystem::exists(dir.file("out.plist.tmp")));
    EXPECT_NE(dir.read("out.plist").find("<plist version=\"1.0\">"), std::string::npos);

    // The deepest value the reader accepts can be written.
    std::string xml;
    // 255 arrays and the plist element make 256 levels, so the writer and the reader have the same
    // limit.
    ASSERT_TRUE(plistToXml(nestedValue(kMaxPlistDepth - 1), xml));
    EXPECT_EQ(parse(xml), nestedValue(kMaxPlistDepth - 1));
}

// XML 1.0 has no way to hold control characters such as 0x07, and broken, overlong or surrogate
// byte sequences are not valid UTF-8. Nulls, nan and infinity have no form that reads back. The
// depth row has 256 arrays, one level too many with the plist element.
TEST(PlistWriter, RefusesWhatCannotBeReadBackAndKeepsTheOldFile) {
    const struct {
        const char* name;
        Value value;
    } cases[] = {
        {"null", Value()},
        {"null in an array", Value(ValueArray{Value(1), Value()})},
        {"nan", Value(ValueDict{{"a", Value(std::nan(""))}})},
        {"infinity", Value(HUGE_VAL)},
        {"control character", Value("bell\x07")},
        {"control character in a key", Value(ValueDict{{"a\x01", Value(1)}})},
        {"invalid UTF-8", Value("\xc3")},
        {"overlong UTF-8", Value("\xc0\xaf")},
        {"surrogate", Value("\xed\xa0\x80")},
        {"U+FFFE", Value("\xef\xbf\xbe")},
        {"too deep", nestedValue(kMaxPlistDepth)},
    };
    test::TempDir dir;
    dir.write("keep.plist", "old bytes");
    // All cases aim at the same file, so its old bytes must outlast each refusal in turn.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture logs;
        EXPECT_FALSE(writePlistFile(c.value, dir.file("keep.plist")));
        EXPECT_EQ(logs.lines().size(), 1u);
        EXPECT_EQ(dir.read("keep.plist"), "old bytes");
    }
}

}  // namespace
}  // namespace engine
