/*
 * Picks the implementation behind the seam by asking JniHelper for a Java VM.
 */
#include "services/NativeCalls.h"

#include "services/DesktopNativeCalls.h"
#include "services/JniNativeCalls.h"

NativeCalls& NativeCalls::platform() {
    static JniNativeCalls jni;
    if (engine::JniHelper::getJavaVM())
        return jni;
    return DesktopNativeCalls::shared();
}
