#include "services/ServiceSettings.h"

#include <strings.h>
#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/PlistReader.h"
#include "engine/services/OpenUrl.h"

using Settings = ServiceSettings;

// Each row ties a file key and a variable to a member pointer, which lets load() fill all fields
// in one loop. A new setting needs a field, a row here and a larger array size in both
// declarations.
const ServiceSettings::Entry ServiceSettings::kEntries[12] = {
    {"syncGameKey", "VELKARO_SYNC_GAME_KEY", &Settings::syncGameKey},
    {"syncEnvKey", "VELKARO_SYNC_ENV_KEY", &Settings::syncEnvKey},
    {"serviceCustomSecret", "VELKARO_SERVICE_CUSTOM_SECRET", &Settings::serviceCustomSecret},
    {"twitterConsumerKey", "VELKARO_TWITTER_CONSUMER_KEY", &Settings::twitterConsumerKey},
    {"twitterConsumerSecret", "VELKARO_TWITTER_CONSUMER_SECRET", &Settings::twitterConsumerSecret},
    {"googleClientId", "VELKARO_GOOGLE_CLIENT_ID", &Settings::googleClientId},
    {"adsAppId", "VELKARO_ADS_APP_ID", &Settings::adsAppId},
    {"adsAppSignature", "VELKARO_ADS_APP_SIGNATURE", &Settings::adsAppSignature},
    {"promotionConfigUrl", "VELKARO_PROMOTION_CONFIG_URL", &Settings::promotionConfigUrl},
    {"portfolioPageUrl", "VELKARO_PORTFOLIO_PAGE_URL", &Settings::portfolioPageUrl},
    {"storyPictureUrl", "VELKARO_STORY_PICTURE_URL", &Settings::storyPictureUrl},
    {"storePageUrl", "VELKARO_STORE_PAGE_URL", &Settings::storePageUrl},
};

ServiceSettings ServiceSettings::load() {
    engine::FileUtils& files = engine::FileUtils::getInstance();
    const std::string path = files.getWritablePath() + kSettingsFile;
    // Without a file the value stays null, and only the environment can supply settings.
    const engine::Value file =
        files.isFileExist(path) ? engine::readPlistFile(path) : engine::Value();
    ServiceSettings settings;
    for (const Entry& entry : kEntries) {
        std::string value;
        // A variable that is set but empty counts as unset, so the file gets its turn.
        if (const char* fromEnv = std::getenv(entry.variable); fromEnv && *fromEnv)
            value = fromEnv;
        else if (file[entry.key].isString())
            value = file[entry.key].asString();
        // Keys and secrets are never logged: only the setting's name.
        if (value.size() > kMaxValueLength) {
            engine::log("Service settings: %s is longer than %zu characters and is ignored",
                        entry.key, kMaxValueLength);
            // The field stays empty: a variable of 2049 characters is dropped, and the file's
            // value is not tried in its place.
            continue;
        }
        settings.*entry.field = std::move(value);
    }
    return settings;
}

namespace {

ServiceSettings& currentSettings() {
    static ServiceSettings settings;
    return settings;
}

}  // namespace

const ServiceSettings& ServiceSettings::current() {
    return currentSettings();
}

void ServiceSettings::setCurrent(const ServiceSettings& settings) {
    currentSettings() = settings;
    // Whatever logs an address or an answer, a key never reaches the log file.
    for (const std::string* secret :
         {&settings.syncGameKey, &settings.syncEnvKey, &settings.serviceCustomSecret,
          &settings.twitterConsumerKey, &settings.twitterConsumerSecret, &settings.googleClientId,
          &settings.adsAppId, &settings.adsAppSignature})
        engine::hideInLog(*secret);
}

bool isWebAddress(const std::string& url) {
    const bool web =
        strncasecmp(url.c_str(), "http://", 7) == 0 || strncasecmp(url.c_str(), "https://", 8) == 0;
    return web && engine::isOpenableUrl(url);
}
