/*
 * Feeds XML from memory and from disk through the parser and compares the callbacks it makes with
 * an expected list of events. A delegator writes each callback down as a line of text, so order,
 * names, attributes and decoded text are checked at once. Failing input must make the parse return
 * false and log a single line, while an abort requested by a callback returns false and logs
 * nothing. Log captures are set up before the parse they watch.
 */
#include "engine/resources/SAXParser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TempDir.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

// Writes every event as one line; adjacent text runs are merged, since expat
// may split a run anywhere.
class Recorder : public SAXDelegator {
  public:
    void startElement(const char* name, const char** atts) override {
        std::string line = std::string("start ") + name;
        // The array alternates names and values and ends with a null pointer, hence the step of
        // two and the test on the name alone.
        for (const char** a = atts; *a; a += 2)
            line += std::string(" ") + a[0] + "=" + a[1];
        events.push_back(line);
    }
    void endElement(const char* name) override { events.push_back(std::string("end ") + name); }
    // The length has to be used, as the text passed in is a slice of a longer run and not a
    // terminated string. A new event starts only if the last one is not text already.
    void textHandler(const char* text, int len) override {
        if (events.empty() || events.back().rfind("text ", 0) != 0)
            events.push_back("text ");
        events.back().append(text, static_cast<std::size_t>(len));
    }

    std::vector<std::string> events;
};

// Passes the byte count along, so the parser does not depend on a terminating zero.
bool parseText(SAXParser& parser, const std::string& xml) {
    return parser.parse(xml.data(), xml.size());
}

TEST(SAXParser, ReportsQualifiedAttributeNamesInDocumentOrder) {
    // The prefixes must come through as written, together with the xmlns declarations, and not be
    // resolved to namespace addresses.
    const std::string xml = R"(<svg xmlns:inkscape="http://i" xmlns:sodipodi="http://s">)"
                            R"(<g sodipodi:cx="5" id="g1" inkscape:label="Layer 1"/></svg>)";
    SAXParser parser;
    Recorder rec;
    parser.setDelegator(&rec);
    ASSERT_TRUE(parseText(parser, xml));
    const std::vector<std::string> expected = {
        "start svg xmlns:inkscape=http://i xmlns:sodipodi=http://s",
        "start g sodipodi:cx=5 id=g1 inkscape:label=Layer 1",
        "end g",
        "end svg",
    };
    EXPECT_EQ(rec.events, expected);
}

TEST(SAXParser, DecodesEntitiesInTextAndAttributes) {
    SAXParser parser;
    Recorder rec;
    parser.setDelegator(&rec);
    ASSERT_TRUE(parseText(
        parser, R"(<!DOCTYPE a [<!ENTITY who "world">]><a t="x &amp; y">1 &lt; 2, &who;</a>)"));
    const std::vector<std::string> expected = {"start a t=x & y", "text 1 < 2, world", "end a"};
    EXPECT_EQ(rec.events, expected);
}

TEST(SAXParser, DeliversDocumentsLargerThanOneSlice) {
    // Three megabytes and 17 bytes: the odd rest keeps the length from being a whole number of
    // megabytes.
    const std::string body(3 * 1024 * 1024 + 17, 'x');
    SAXParser parser;
    Recorder rec;
    parser.setDelegator(&rec);
    ASSERT_TRUE(parseText(parser, "<a>" + body + "</a>"));
    ASSERT_EQ(rec.events.size(), 3u);
    // The recorder puts the five characters of "text " in front of the merged run, so a lost or
    // doubled byte at a slice boundary would change this size.
    EXPECT_EQ(rec.events[1].size(), body.size() + 5);
}

struct MalformedCase {
    const char* name;
    const char* xml;
    const char* line;  // where expat must say the problem is
};

TEST(SAXParser, MalformedDocumentsFailWithTheirLine) {
    const MalformedCase cases[] = {
        {"empty", "", "line 1"},
        {"truncated", "<a>\n<b>\n", "line 3"},
        {"mismatched", "<a>\n<b>\n</a>", "line 3"},
        {"two roots", "<a/>\n<b/>", "line 2"},
        {"bad attribute", "<a x=1/>", "line 1"},
        {"invalid UTF-8", "<a>\xff\xfe</a>", "line 1"},
        {"undefined entity", "<a>&nope;</a>", "line 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SAXParser parser;
        Recorder rec;
        parser.setDelegator(&rec);
        LogCapture logs;
        EXPECT_FALSE(parseText(parser, c.xml));
        // Must hold before lines()[0] is used in the message below.
        ASSERT_EQ(logs.lines().size(), 1u);
        EXPECT_TRUE(logs.contains("XML error at " + std::string(c.line))) << logs.lines()[0];
    }
}

TEST(SAXParser, RefusesExternalEntities) {
    test::TempDir dir;
    // The file really exists and is readable, so the parse has to fail because the entity is
    // refused and not because its target is absent.
    dir.write("secret.txt", "top secret");
    const std::string xml =
        "<!DOCTYPE a [<!ENTITY s SYSTEM \"file://" + dir.file("secret.txt") + "\">]><a>&s;</a>";
    SAXParser parser;
    Recorder rec;
    parser.setDelegator(&rec);
    LogCapture logs;
    EXPECT_FALSE(parseText(parser, xml));
    // Nothing of the file's text may have reached the delegator before the parse failed.
    for (const auto& e : rec.events)
        EXPECT_EQ(e.find("secret"), std::string::npos) << e;
}

TEST(SAXParser, StopsEntityExpansionAttacks) {
    std::string xml = "<!DOCTYPE a [<!ENTITY l0 \"lollollollollollollollollollol\">";
    // Every level names the one before it ten times, so l9 would expand to 10^9 copies of l0 from
    // a document of little more than a kilobyte. The parser has to give up during expansion.
    for (int i = 1; i <= 9; ++i) {
        xml += "<!ENTITY l" + std::to_string(i) + " \"";
        for (int k = 0; k < 10; ++k)
            xml += "&l" + std::to_string(i - 1) + ";";
        xml += "\">";
    }
    xml += "]><a>&l9;</a>";
    SAXParser parser;
    LogCapture logs;
    EXPECT_FALSE(parseText(parser, xml));
    EXPECT_EQ(logs.lines().size(), 1u);
}

// Records like its base and asks the parser to stop from inside a callback. It keeps a reference,
// so the parser must outlive it.
class Aborter : public Recorder {
  public:
    explicit Aborter(SAXParser& p) : parser(p) {}
    void startElement(const char* name, const char** atts) override {
        // Recorded first, so the element that triggers the abort still shows up among the events.
        Recorder::startElement(name, atts);
        if (std::string(name) == "stop")
            parser.abort();
    }
    SAXParser& parser;
};

TEST(SAXParser, AbortFromACallbackEndsTheParseWithoutALogLine) {
    SAXParser parser;
    Aborter rec(parser);
    parser.setDelegator(&rec);
    LogCapture logs;
    EXPECT_FALSE(parseText(parser, "<a><stop/><after/></a>"));
    EXPECT_TRUE(logs.lines().empty());
    for (const auto& e : rec.events)
        EXPECT_EQ(e.find("after"), std::string::npos);
    // The parser is reusable after an abort.
    rec.events.clear();
    // The fresh parse must give just the start and end of b, with no state left from the document
    // that was cut short.
    EXPECT_TRUE(parseText(parser, "<b/>"));
    EXPECT_EQ(rec.events.size(), 2u);
}

TEST(SAXParser, ParseFileReadsTheFileOrLogsOnce) {
    test::TempDir dir;
    dir.write("doc.xml", "<root a=\"1\"/>");
    SAXParser parser;
    Recorder rec;
    parser.setDelegator(&rec);
    ASSERT_TRUE(parser.parseFile(dir.file("doc.xml")));
    EXPECT_EQ(rec.events.front(), "start root a=1");

    // Capturing starts after the successful parse, so the one expected line belongs to the missing
    // file.
    LogCapture logs;
    EXPECT_FALSE(parser.parseFile(dir.file("missing.xml")));
    EXPECT_EQ(logs.lines().size(), 1u);
}

}  // namespace
}  // namespace engine
