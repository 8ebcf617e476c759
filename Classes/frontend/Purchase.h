#pragma once

// Buying something with tokens, as the vehicle selection, the world picker and
// the upgrade panel do: the balance must be above the price, and the balance
// paid and what it bought reach the settings file in one write.

#include <cstdint>
#include <string>

#include "app/GameSounds.h"

/// Pays price out of tokens and stores value under key (1: unlocked), both in
/// one write, with okSound. With tokens at or below price nothing changes and
/// the refused sound plays: false.
bool buyWithTokens(std::int32_t& tokens, int price, const std::string& key, int value = 1,
                   const char* okSound = sounds::kPurchaseOk);
