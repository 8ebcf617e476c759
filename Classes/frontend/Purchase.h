#pragma once

// Buying something with tokens, as the vehicle selection and the world picker
// do: the balance must be above the price, and the balance paid and what it
// bought reach the settings file in one write.

#include <cstdint>
#include <string>

/// Pays price out of tokens and sets unlockKey to 1, storing both in one
/// write, with the purchase sound. With tokens at or below price nothing
/// changes and the refused sound plays: false.
bool buyWithTokens(std::int32_t& tokens, int price, const std::string& unlockKey);
