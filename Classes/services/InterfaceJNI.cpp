#include "services/InterfaceJNI.h"

#include "services/NativeCalls.h"

bool InterfaceJNI::canPostMessageEMail() {
    return NativeCalls::platform().canSendEMail();
}

void InterfaceJNI::postMessageEMail() {
    NativeCalls::platform().callStaticVoid("sendEMail", "()V");
}
