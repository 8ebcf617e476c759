/*
 * Forwards the request to the host's hideAd, without arguments or result.
 */
#include "services/AdsBridge.h"

#include "services/NativeCalls.h"

void AdsBridge::hideAd() {
    NativeCalls::platform().callStaticVoid("hideAd", "()V");
}
