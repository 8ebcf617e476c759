#pragma once

// Event-style XML reading over expat, for the level file and property lists.
// Element and attribute names are reported as written in the document, prefix
// included ("inkscape:label"), because the readers match them literally.

#include <cstddef>
#include <string>
#include <string_view>

struct XML_ParserStruct;

namespace engine {

/// Receives the events of one parse, in document order.
class SAXDelegator {
  public:
    virtual ~SAXDelegator();
    /// atts: name, value, name, value, …, nullptr, in document order.
    virtual void startElement(const char* name, const char** atts) = 0;
    virtual void endElement(const char* name) = 0;
    /// Character data of the current element; one run of text may come in
    /// several calls. text is not null-terminated.
    virtual void textHandler(const char* text, int len) = 0;
};

/// One parser serves any number of documents, one at a time. Nothing outside
/// the document is ever read: an external DTD is skipped and a reference to an
/// external entity fails the parse. Expat's guard against entity expansion
/// ("billion laughs") stays on.
class SAXParser {
  public:
    SAXParser() = default;
    SAXParser(const SAXParser&) = delete;
    SAXParser& operator=(const SAXParser&) = delete;

    /// The delegator gets the events of later parses; it must outlive them.
    void setDelegator(SAXDelegator* delegator) { delegator_ = delegator; }

    /// Parses one whole document (UTF-8 unless it declares another encoding
    /// that expat knows). On malformed XML logs
    /// "<origin>: XML error at line N: <reason>" and returns false.
    bool parse(const char* data, std::size_t size, std::string_view origin = "XML text");

    /// Reads the file at path (opened as given, see FileUtils::getContents) and
    /// parses it; false with one log line when it cannot be read or is malformed.
    bool parseFile(const std::string& path);

    /// Called from a delegator callback: ends the running parse, which then
    /// returns false without logging (the delegator states its own reason).
    void abort();

    /// Line of the event being reported (1-based); 0 outside a parse.
    unsigned long currentLine() const;

  private:
    SAXDelegator* delegator_ = nullptr;
    XML_ParserStruct* parser_ = nullptr;  // the running parse, for abort() and currentLine()
    bool aborted_ = false;
};

}  // namespace engine
