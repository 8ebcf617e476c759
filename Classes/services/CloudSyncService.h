#pragma once

// The cloud sync service, the service manager's common parameters and the
// core events (rewards, custom events). On Android the real service fills
// these; on the desktop they are only logged.

#include <string>

#include "engine/resources/Value.h"
#include "services/HostChoice.h"
#include "services/ServiceEvents.h"

/// The core events of the services, in the order of their handler interface.
class CoreEventHandlerBase {
  public:
    virtual ~CoreEventHandlerBase() = default;
    virtual void onRewardGivenEvent(const std::string& rewardName) = 0;
    virtual void onRewardTakenEvent(const std::string& rewardName) = 0;
    virtual void onCustomEvent(const std::string& name, const engine::ValueDict& extra) = 0;
};

/// Where the services report core events.
using CoreEventDispatcher = ServiceEventDispatcher<CoreEventHandlerBase>;

class CloudSyncService : public HostChoice<CloudSyncService> {
  public:
    virtual ~CloudSyncService() = default;
    /// Starts syncing with the game's and the environment's keys.
    virtual void initialize(const std::string& gameKey, const std::string& envKey) = 0;
    /// Hands the service manager the parameters every service shares.
    virtual void setCommonParams(const engine::ValueDict& params) = 0;

    /// The service the game uses: the one set, else the desktop's (logging only).
    static CloudSyncService& shared();
};
