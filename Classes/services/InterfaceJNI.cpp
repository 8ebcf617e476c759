/*
 * Sends the e-mail request to the activity class through NativeCalls.
 */
#include "services/InterfaceJNI.h"

#include "services/NativeCalls.h"

void InterfaceJNI::postMessageEMail() {
    NativeCalls::platform().callStaticVoid("sendEMail", "()V");
}
