#include "frontend/Purchase.h"

#include "app/SettingsKeys.h"
#include "engine/resources/Settings.h"
#include "engine/services/AudioEngine.h"

bool buyWithTokens(std::int32_t& tokens, int price, const std::string& key, int value,
                   const char* okSound) {
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    if (tokens <= price) {
        audio->playEffect(sounds::kPurchaseRefused);
        return false;
    }
    audio->playEffect(okSound);
    tokens -= price;
    // A crash can lose the purchase as a whole, never the tokens without what
    // they bought.
    engine::Settings& settings = engine::Settings::getInstance();
    settings.setIntegerForKey(settings_keys::kScore, tokens);
    settings.setIntegerForKey(key, value);
    settings.flush();
    return true;
}
