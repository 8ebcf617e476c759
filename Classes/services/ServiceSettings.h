#pragma once

// Keys, identifiers and endpoints of the online services. None is built in:
// each is read from an environment variable or, when that is unset or empty,
// from the settings file in the writable folder. With neither, a setting is
// empty and its service stays quiet (no promotion download, nothing opened).

#include <cstddef>
#include <string>

struct ServiceSettings {
    /// The settings file in the writable folder (a property list dictionary).
    static constexpr const char* kSettingsFile = "services.plist";
    /// Longest value taken; anything longer is ignored.
    static constexpr std::size_t kMaxValueLength = 2048;

    std::string syncGameKey;
    std::string syncEnvKey;
    std::string serviceCustomSecret;
    std::string twitterConsumerKey;
    std::string twitterConsumerSecret;
    std::string googleClientId;
    std::string adsAppId;
    std::string adsAppSignature;
    /// Host and path of the promotion configuration, without a scheme.
    std::string promotionConfigUrl;
    /// The maker's page of games.
    std::string portfolioPageUrl;
    /// Picture attached to a social story.
    std::string storyPictureUrl;
    /// The game's page on the app market, opened by Rating on the desktop.
    std::string storePageUrl;

    /// One setting: its key in the settings file, its environment variable
    /// and where it is kept.
    struct Entry {
        const char* key;
        const char* variable;
        std::string ServiceSettings::*field;
    };
    /// Every setting, in the order of the README.
    static const Entry kEntries[12];

    /// Reads every setting: the environment variable wins over the file.
    static ServiceSettings load();
    /// The settings the game runs with (empty until setCurrent).
    static const ServiceSettings& current();
    /// From then on the keys, identifiers and secrets (not the addresses) are
    /// shown as "***" wherever a line of the log holds one.
    static void setCurrent(const ServiceSettings& settings);
};

/// True for an http:// or https:// address that the browser may open.
bool isWebAddress(const std::string& url);
