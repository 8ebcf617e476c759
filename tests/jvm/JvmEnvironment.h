#pragma once

// The one Java VM of the test process, started before the first test with the
// compiled test doubles on its class path and handed to the engine's JNI helper.

#include <jni.h>

#include <string>
#include <vector>

/// The VM, and the environment of the thread that started it.
JavaVM* testJavaVM();
JNIEnv* testJavaEnv();
/// True when the class path is the older activity's (VELKARO_JVM_CLASSPATH set).
bool usingVariantClasses();
/// The calls recorded on the Java side since the last take, in order.
std::vector<std::string> takeJavaCalls();
/// What the test activity's isGPGSupported answers from now on.
void setJavaGPGSupported(bool supported);
