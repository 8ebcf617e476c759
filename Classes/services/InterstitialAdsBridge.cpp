#include "services/InterstitialAdsBridge.h"

#include "engine/base/Log.h"

namespace {

class DesktopInterstitialAds : public InterstitialAdsBridge {
  public:
    // The id and signature are not logged: the signature is a secret.
    void setAppId(const std::string&) override {}
    void setAppSignature(const std::string&) override {}
    void start() override { engine::logDebug("Interstitial ads (desktop): none shown"); }
    void cacheInterstitial(const std::string& location) override {
        engine::logDebug("Interstitial ads (desktop): nothing cached for %s", location.c_str());
    }
};

}  // namespace

InterstitialAdsBridge& InterstitialAdsBridge::shared() {
    return chosenOrDesktop<DesktopInterstitialAds>();
}
