#pragma once

#include "services/CloudSyncService.h"

/// Logs the reward and custom events of the services.
class CoreEventHandler : public CoreEventHandlerBase {
  public:
    /// The first argument of every line logged.
    static constexpr const char* kTag = "CoreEventHandler >>>";

    void onRewardGivenEvent(const std::string& rewardName) override;
    void onRewardTakenEvent(const std::string& rewardName) override;
    void onCustomEvent(const std::string& name, const engine::ValueDict& extra) override;
};
