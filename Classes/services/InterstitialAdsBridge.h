#pragma once

// Full-screen advertisements shown between screens. On Android the real ads
// service fills this interface; on the desktop the calls are only logged.

#include <string>

#include "services/HostChoice.h"

class InterstitialAdsBridge : public HostChoice<InterstitialAdsBridge> {
  public:
    /// The location an interstitial is cached for when none is named.
    static constexpr const char* kDefaultLocation = "Default";

    virtual ~InterstitialAdsBridge() = default;
    virtual void setAppId(const std::string& appId) = 0;
    virtual void setAppSignature(const std::string& signature) = 0;
    virtual void start() = 0;
    virtual void cacheInterstitial(const std::string& location) = 0;

    /// The bridge the game uses: the one set, else the desktop's (logging only).
    static InterstitialAdsBridge& shared();
};
