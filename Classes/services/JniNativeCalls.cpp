/*
 * Implements the NativeCalls seam by building a fresh JniStaticMethod for each call, so this class
 * keeps no state between calls.
 */
#include "services/JniNativeCalls.h"

void JniNativeCalls::callVoid(const std::string& className, const std::string& method,
                              const std::string& signature, std::span<const engine::JniArg> args) {
    engine::JniStaticMethod(className, method, signature).callVoid(args);
}

std::optional<bool> JniNativeCalls::callBool(const std::string& className,
                                             const std::string& method,
                                             const std::string& signature) {
    // An empty result is passed on, leaving the default to the caller.
    return engine::JniStaticMethod(className, method, signature).callBool();
}
