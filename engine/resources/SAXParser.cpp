/*
 * Runs expat over a document held in memory and forwards its events to a SAXDelegator. parse()
 * creates a fresh expat parser per document and registers the delegator as user data, which the C
 * callbacks cast back. While the loop runs, parser_ points at that parser so that a callback can
 * use abort() and currentLine(); outside a parse it is null, and they do nothing or return 0.
 */
#include "engine/resources/SAXParser.h"

#include <expat.h>

#include <algorithm>
#include <memory>

#include "engine/base/Log.h"
#include "engine/resources/FileUtils.h"

namespace engine {

SAXDelegator::~SAXDelegator() = default;

namespace {

// XML_Parse takes an int length; big documents go in slices.
constexpr std::size_t kSliceSize = 1 << 20;

struct ParserFree {
    void operator()(XML_ParserStruct* p) const { XML_ParserFree(p); }
};

void XMLCALL onStart(void* user, const XML_Char* name, const XML_Char** atts) {
    static_cast<SAXDelegator*>(user)->startElement(name, atts);
}

void XMLCALL onEnd(void* user, const XML_Char* name) {
    static_cast<SAXDelegator*>(user)->endElement(name);
}

void XMLCALL onText(void* user, const XML_Char* text, int len) {
    static_cast<SAXDelegator*>(user)->textHandler(text, len);
}

// Refusing here makes a reference to an external entity a parse error
// instead of a silent gap or, worse, a read of some local file.
int XMLCALL refuseExternalEntity(XML_Parser, const XML_Char*, const XML_Char*, const XML_Char*,
                                 const XML_Char*) {
    return XML_STATUS_ERROR;
}

}  // namespace

bool SAXParser::parse(const char* data, std::size_t size, std::string_view origin) {
    // No namespace processing: names must reach the delegator as written.
    std::unique_ptr<XML_ParserStruct, ParserFree> p(XML_ParserCreate(nullptr));
    if (!p) {
        log("%.*s: cannot create an XML parser", static_cast<int>(origin.size()), origin.data());
        return false;
    }
    XML_SetParamEntityParsing(p.get(), XML_PARAM_ENTITY_PARSING_NEVER);
    XML_SetExternalEntityRefHandler(p.get(), refuseExternalEntity);
    if (delegator_) {
        // This must be the SAXDelegator pointer itself, as the callbacks cast the void pointer
        // straight back to that type.
        XML_SetUserData(p.get(), delegator_);
        XML_SetElementHandler(p.get(), onStart, onEnd);
        XML_SetCharacterDataHandler(p.get(), onText);
    }
    parser_ = p.get();
    aborted_ = false;
    bool ok = true;
    std::size_t done = 0;
    // The body runs at least once, so an empty document still gets a final call and expat's error
    // for a missing root. A document of 2.5 MiB goes as 1, 1 and 0.5 MiB, with last set only for
    // the third slice.
    do {
        const std::size_t n = std::min(size - done, kSliceSize);
        const bool last = done + n == size;
        ok =
            XML_Parse(p.get(), data ? data + done : "", static_cast<int>(n), last) == XML_STATUS_OK;
        done += n;
    } while (ok && done < size);
    if (!ok && !aborted_) {
        log("%.*s: XML error at line %lu: %s", static_cast<int>(origin.size()), origin.data(),
            static_cast<unsigned long>(XML_GetCurrentLineNumber(p.get())),
            XML_ErrorString(XML_GetErrorCode(p.get())));
    }
    // p frees the parser on return, so the borrowed pointer is cleared first.
    parser_ = nullptr;
    return ok;
}

bool SAXParser::parseFile(const std::string& path) {
    std::string bytes;
    if (!FileUtils::getInstance().getContents(path, bytes))
        return false;
    return parse(bytes.data(), bytes.size(), path);
}

void SAXParser::abort() {
    if (!parser_ || aborted_)
        return;
    aborted_ = true;
    // XML_FALSE makes the stop final: XML_Parse returns an error, which ends the loop, and
    // aborted_ keeps parse() from logging it.
    XML_StopParser(parser_, XML_FALSE);
}

unsigned long SAXParser::currentLine() const {
    return parser_ ? XML_GetCurrentLineNumber(parser_) : 0;
}

}  // namespace engine
