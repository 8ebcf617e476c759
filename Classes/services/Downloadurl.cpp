#include "services/Downloadurl.h"

#include <curl/curl.h>
#include <cstdio>
#include <cstdlib>

#include "engine/base/AtomicFile.h"
#include "engine/base/Log.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/PlistReader.h"
#include "services/PopupBridge.h"
#include "services/ServiceSettings.h"

using engine::Value;

namespace {

// Only strings are taken from the file; anything else leaves the field null.
Value stringOrNull(const Value& value) {
    return value.isString() ? value : Value();
}

// The host opens what it is handed: only web addresses are kept, and the limit
// counts those, so a list padded with junk cannot crowd them out.
Value linksOrNull(const Value& value) {
    // A value that is not an array gives null, while an array without a usable link gives an empty
    // array.
    if (!value.isArray())
        return {};
    engine::ValueArray links;
    for (const Value& link : value.asArray()) {
        if (links.size() == Downloadurl::kMaxLinks)
            break;
        if (link.isString() && isWebAddress(link.asString()))
            links.push_back(link);
    }
    return links;
}

constexpr long kHttpOk = 200;

}  // namespace

Downloadurl* Downloadurl::shared() {
    // Never released: the singleton lives as long as the process.
    static Downloadurl* instance = new Downloadurl();
    return instance;
}

std::string Downloadurl::localPath() const {
    const std::string folder = engine::FileUtils::getInstance().folderPath(engine::Folder::Cache);
    char path[4096];
    std::snprintf(path, sizeof path, "%s%s", folder.c_str(), kLocalFile);
    return path;
}

// Called by libcurl for each piece of the body; returning less than it was given stops the
// transfer. Dividing the room left by size avoids an overflow in size * nmemb. With a limit of 100
// and 90 bytes held, 10 more single bytes fit and 11 are refused. The body starts empty and never
// grows past the limit, so the subtraction cannot wrap.
std::size_t Downloadurl::write_func(void* ptr, std::size_t size, std::size_t nmemb,
                                    std::string* body) {
    if (size == 0 || nmemb > (kMaxConfigBytes - body->size()) / size)
        return 0;  // the transfer stops with a write error
    body->append(static_cast<const char*>(ptr), size * nmemb);
    return size * nmemb;
}

// Blocks until the transfer ends or kTransferSeconds have passed. NotStarted means only that curl
// gave no handle; every later problem is Failed, and initWithUrl treats the two differently.
Downloadurl::Transfer Downloadurl::download(const std::string& url, std::string& body) {
    CURL* curl = curl_easy_init();
    if (!curl)
        return Transfer::NotStarted;
    // Zeroed so that an empty text shows that curl wrote no details, in which case the general
    // message for the code is logged. The buffer must outlive the transfer.
    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Downloadurl::write_func);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, kTransferSeconds);
    curl_easy_setopt(curl, CURLOPT_FORBID_REUSE, 1L);
    // The timeout must not rely on signals, and only web protocols are spoken.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // This can turn down an answer by its announced size before the body arrives; write_func
    // counts the bytes that really come in.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxConfigBytes));
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    const CURLcode code = curl_easy_perform(curl);
    long status = 0;
    // Must be read before the cleanup frees the handle. It stays 0 when no HTTP response arrived.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);
    if (code == CURLE_COULDNT_RESOLVE_HOST)
        std::printf("[ Downloadurl ] synchronization error: couldn't resolve host\n");
    else if (code != CURLE_OK)
        std::printf("[ Downloadurl ] synchronization error: code %i\n", static_cast<int>(code));
    else
        std::printf("[ Downloadurl ] synchronization ok: 0 response\n");
    std::fflush(stdout);
    if (code != CURLE_OK) {
        engine::log("[ Downloadurl ] transfer failed (HTTP status %ld): %s", status,
                    errorText[0] ? errorText : curl_easy_strerror(code));
        return Transfer::Failed;
    }
    // curl is not told to follow redirects, so a 302 ends up here as well.
    if (status != kHttpOk) {
        // An error page or a redirect may carry any body, even a valid one.
        engine::log("[ Downloadurl ] HTTP status %ld: the answer is not used", status);
        return Transfer::Failed;
    }
    return Transfer::Succeeded;
}

// A null url is passed on as an empty one, which curl rejects, so it ends as Failed and the stored
// file is removed.
void Downloadurl::initWithUrl(const char* url) {
    const std::string path = localPath();
    std::string body;
    switch (download(url ? url : "", body)) {
        case Transfer::NotStarted:
            // The file of an earlier launch stands in.
            if (engine::FileUtils::getInstance().getContents(path, body))
                initWithText(body);
            return;
        case Transfer::Failed:
            // Nothing of a failed or refused answer is left for a later launch.
            std::remove(path.c_str());
            return;
        case Transfer::Succeeded: {
            std::string error;
            // The answer is stored before it is parsed, so the file may hold text that
            // initWithText turns down; it is checked again when read back.
            if (!engine::writeFileAtomically(path, body, &error))
                engine::log("[ Downloadurl ] the configuration is used but not kept: %s",
                            error.c_str());
            initWithText(body);
            return;
        }
    }
}

void Downloadurl::initWithText(const std::string& text) {
    // The size is tested again because text read from the stored file never passed through
    // write_func.
    if (text.size() > kMaxConfigBytes || text.find(kPlistMarker) == std::string::npos)
        return;
    const Value root = engine::parsePlist(text.data(), text.size(), kLocalFile);
    if (root.isDict())
        initWithDictionary(root);
}

void Downloadurl::initWithDictionary(const Value& root) {
    if (!root.has("Constants") || !root.has("Setup"))
        return;
    const Value& custom = root["Constants"]["Custom"];
    // The zero test must come before the modulo below, which would otherwise divide by zero.
    // Returning here leaves the fields and the popup record as they were.
    if (custom.size() == 0 || !custom.isArray())
        return;
    // The remainder is a valid index: with 3 entries a draw of 7 picks index 1.
    const Value& chosen = custom[arc4random() % custom.size()];
    popupTitle = stringOrNull(chosen["title"]);
    popupMessage = stringOrNull(chosen["message"]);
    popupCancelText = stringOrNull(chosen["cancelButtonText"]);
    popupOkText = stringOrNull(chosen["okButtonText"]);
    pictureUrl = stringOrNull(chosen["url"]);
    popupLinks = linksOrNull(chosen["urls"]);
    copyToPopup();
}

void Downloadurl::copyToPopup() const {
    // Starts from an empty record and replaces the shared one as a whole, so nothing of an earlier
    // entry remains in it.
    PopupRecord record;
    record.title = popupTitle.asString();
    record.message = popupMessage.asString();
    record.cancelText = popupCancelText.asString();
    record.okText = popupOkText.asString();
    for (const Value& link : popupLinks.asArray())
        record.links.push_back(link.asString());
    // The links were filtered when they were read, but pictureUrl was only checked to be a string,
    // so the web address test for it happens here.
    if (isWebAddress(pictureUrl.asString()))
        record.pictureUrl = pictureUrl.asString();
    PopupBridge::record() = std::move(record);
}

// Resets both the fields and the shared record, since the record is a copy and would otherwise
// keep the old popup.
void Downloadurl::clear() {
    popupTitle = popupMessage = popupCancelText = popupOkText = popupLinks = pictureUrl = Value();
    PopupBridge::record() = {};
}
