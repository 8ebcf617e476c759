/*
 * Writes one tagged log line per core event and does nothing further with it.
 */
#include "services/CoreEventHandler.h"

#include "engine/base/Log.h"

void CoreEventHandler::onRewardGivenEvent(const std::string& rewardName) {
    engine::log("%s Reward %s was given", kTag, rewardName.c_str());
}

void CoreEventHandler::onRewardTakenEvent(const std::string& rewardName) {
    engine::log("%s Reward %s was taken", kTag, rewardName.c_str());
}

// The extra values are dropped; only the event's name reaches the log.
void CoreEventHandler::onCustomEvent(const std::string& name, const engine::ValueDict&) {
    engine::log("%s Custom event received %s", kTag, name.c_str());
}
