#include "services/Downloadurl.h"

#include <curl/curl.h>
#include <cstdlib>
#include <filesystem>
#include <system_error>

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

Value linksOrNull(const Value& value) {
    if (!value.isArray())
        return {};
    engine::ValueArray links;
    for (const Value& link : value.asArray()) {
        if (links.size() == Downloadurl::kMaxLinks)
            break;
        if (link.isString())
            links.push_back(link);
    }
    return links;
}

}  // namespace

Downloadurl* Downloadurl::shared() {
    // Never released: the singleton lives as long as the process.
    static Downloadurl* instance = new Downloadurl();
    return instance;
}

std::string Downloadurl::localPath() const {
    const std::string folder = engine::FileUtils::getInstance().getWritablePath();
    char path[4096];
    std::snprintf(path, sizeof path, "%s%s", folder.c_str(), kLocalFile);
    return path;
}

std::size_t Downloadurl::write_func(void* ptr, std::size_t size, std::size_t nmemb, FILE* stream) {
    const long written = std::ftell(stream);
    if (written < 0 || size == 0 ||
        nmemb > (kMaxConfigBytes - static_cast<std::size_t>(written)) / size) {
        return 0;  // the transfer stops with a write error
    }
    return std::fwrite(ptr, size, nmemb, stream) * size;
}

bool Downloadurl::download(const std::string& url, const std::string& path) {
    CURL* curl = curl_easy_init();
    if (!curl)
        return true;  // the file of an earlier launch is read instead
    std::remove(path.c_str());
    FILE* file = std::fopen(path.c_str(), "w");
    if (!file) {
        engine::log("[ Downloadurl ] %s cannot be written; no download", path.c_str());
        curl_easy_cleanup(curl);
        return false;
    }
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, file);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Downloadurl::write_func);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, kTransferSeconds);
    curl_easy_setopt(curl, CURLOPT_FORBID_REUSE, 1L);
    // The timeout must not rely on signals, and only web protocols are spoken.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxConfigBytes));
    const CURLcode code = curl_easy_perform(curl);
    curl_easy_cleanup(curl);
    std::fclose(file);
    if (code == CURLE_COULDNT_RESOLVE_HOST)
        std::printf("[ Downloadurl ] synchronization error: couldn't resolve host\n");
    else if (code != CURLE_OK)
        std::printf("[ Downloadurl ] synchronization error: code %i\n", static_cast<int>(code));
    else
        std::printf("[ Downloadurl ] synchronization ok: 0 response\n");
    std::fflush(stdout);
    return code == CURLE_OK;
}

void Downloadurl::initWithUrl(const char* url) {
    const std::string path = localPath();
    if (!download(url ? url : "", path))
        return;
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error || size > kMaxConfigBytes)
        return;
    std::string text;
    if (engine::FileUtils::getInstance().getContents(path, text))
        initWithText(text);
}

void Downloadurl::initWithText(const std::string& text) {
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
    if (custom.size() == 0 || !custom.isArray())
        return;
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
    PopupRecord record;
    record.title = popupTitle.asString();
    record.message = popupMessage.asString();
    record.cancelText = popupCancelText.asString();
    record.okText = popupOkText.asString();
    // The host opens what it is handed: only web addresses reach it.
    for (const Value& link : popupLinks.asArray()) {
        if (isWebAddress(link.asString()))
            record.links.push_back(link.asString());
    }
    if (isWebAddress(pictureUrl.asString()))
        record.pictureUrl = pictureUrl.asString();
    PopupBridge::record() = std::move(record);
}

void Downloadurl::clear() {
    popupTitle = popupMessage = popupCancelText = popupOkText = popupLinks = pictureUrl = Value();
    PopupBridge::record() = {};
}
