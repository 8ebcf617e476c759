#include "services/JniNativeCalls.h"

#include "services/DesktopNativeCalls.h"

void JniNativeCalls::callVoid(const std::string& className, const std::string& method,
                              const std::string& signature, std::span<const engine::JniArg> args) {
    engine::JniStaticMethod(className, method, signature).callVoid(args);
}

std::optional<bool> JniNativeCalls::callBool(const std::string& className,
                                             const std::string& method,
                                             const std::string& signature) {
    return engine::JniStaticMethod(className, method, signature).callBool();
}

NativeCalls& NativeCalls::platform() {
    static JniNativeCalls jni;
    if (engine::JniHelper::getJavaVM())
        return jni;
    return DesktopNativeCalls::shared();
}
