#include "services/CloudSyncService.h"

#include "engine/base/Log.h"

namespace {

// Keys are secrets: only whether they are set is logged.
const char* setOrNot(const std::string& value) {
    return value.empty() ? "not set" : "set";
}

class DesktopCloudSync : public CloudSyncService {
  public:
    void initialize(const std::string& gameKey, const std::string& envKey) override {
        engine::logDebug("Cloud sync (desktop): not synced; game key %s, environment key %s",
                         setOrNot(gameKey), setOrNot(envKey));
    }
    void setCommonParams(const engine::ValueDict& params) override {
        engine::logDebug("Service manager (desktop): %zu common parameter(s)", params.size());
    }
};

}  // namespace

CloudSyncService& CloudSyncService::shared() {
    return chosenOrDesktop<DesktopCloudSync>();
}
