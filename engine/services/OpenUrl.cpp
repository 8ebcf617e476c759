/*
 * Checks an address against a short list of schemes and hands it to the current backend to open.
 * openUrl runs isOpenableUrl first, so the backend receives only addresses that passed it, and its
 * own result is returned.
 */
#include "engine/services/OpenUrl.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "engine/base/EngineContext.h"
#include "engine/base/Log.h"
#include "engine/platform/Backend.h"

namespace engine {

namespace {

// The prefix must be given in lower case, as only text is lowered. The cast keeps tolower defined
// for bytes above 0x7f.
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char wanted, char given) {
               return std::tolower(static_cast<unsigned char>(given)) == wanted;
           });
}

// Space and control characters would let one argument read as several in
// whatever the opener hands it to.
bool hasForbiddenCharacter(std::string_view url) {
    return std::any_of(url.begin(), url.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f;
    });
}

}  // namespace

bool isOpenableUrl(const std::string& url) {
    if (url.size() > kMaxUrlLength || hasForbiddenCharacter(url))
        return false;
    const std::string_view text = url;
    for (std::string_view scheme : {"http://", "https://"}) {
        if (startsWithNoCase(text, scheme)) {
            return text.size() > scheme.size() && text[scheme.size()] != '/';
        }
    }
    // "mailto:" is 7 characters long, so at least one more is required.
    return startsWithNoCase(text, "mailto:") && text.size() > 7;
}

bool openUrl(const std::string& url) {
    if (!isOpenableUrl(url)) {
        // Shown without its control characters, so the log line stays one line.
        std::string shown = url.substr(0, 200);
        std::replace_if(
            shown.begin(), shown.end(),
            [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }, '?');
        log("openUrl: refused address \"%s\"", shown.c_str());
        return false;
    }
    Backend* backend = EngineContext::current().backend;
    if (!backend) {
        log("openUrl: no platform to open %s", url.c_str());
        return false;
    }
    return backend->openUrl(url);
}

}  // namespace engine
