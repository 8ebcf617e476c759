/*
 * Declares, with C linkage, the functions through which a host drives the game. Their definitions
 * keep no state of their own: each native method passes its arguments to one AndroidHost, built on
 * first use and shared by them, while JNI_OnLoad hands the Java VM to JniHelper. The definitions
 * take no lock, so a caller should keep its calls on one thread, as the activity does by queueing
 * touches and lifecycle events to the renderer's.
 */
#pragma once

// The entry points the Android host calls, for hosts that call them without
// Java (tests, the EGL host). Each is a static native method of
// com.tolvanegames.velkarogame.VelkaroRenderer; none reads its JNIEnv, so
// they may be called with a null one.

#include <jni.h>

extern "C" {
// The Java runtime calls this itself when it loads the library; a host without Java has to call it
// if anything is to find a VM through JniHelper. reserved is ignored.
JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void* reserved);
// JNI finds these functions by name, which spells out package, class and method, so renaming
// either side alone makes the Java call fail with UnsatisfiedLinkError.
JNIEXPORT void JNICALL Java_com_tolvanegames_velkarogame_VelkaroRenderer_nativeInit(JNIEnv*, jclass,
                                                                                    jint width,
                                                                                    jint height);
JNIEXPORT void JNICALL Java_com_tolvanegames_velkarogame_VelkaroRenderer_nativeResize(JNIEnv*,
                                                                                      jclass,
                                                                                      jint width,
                                                                                      jint height);
JNIEXPORT jboolean JNICALL Java_com_tolvanegames_velkarogame_VelkaroRenderer_nativeRender(
    JNIEnv*, jclass, jlong frameTimeNanos);
JNIEXPORT void JNICALL Java_com_tolvanegames_velkarogame_VelkaroRenderer_nativeTouchBegan(
    JNIEnv*, jclass, jint id, jfloat x, jfloat y);
JNIEXPORT void JNICALL Java_com_tolvanegames_velkarogame_VelkaroRenderer_nativeTouchMoved(
    JNIEnv*, jclass, jint id, jfloat x, jfloat y);
JNIEXPORT void JNICALL Java_com_tolvanegames_velkarogame_VelkaroRenderer_nativeTouchEnded(
    JNIEnv*, jclass, jint id, jfloat x, jfloat y);
JNIEXPORT void JNICALL Java_com_tolvanegames_velkarogame_VelkaroRenderer_nativeTouchCancelled(
    JNIEnv*, jclass, jint id, jfloat x, jfloat y);
// The code is passed on unfiltered, and key down and key up reach the same host method, told apart
// by a flag.
JNIEXPORT void JNICALL Java_com_tolvanegames_velkarogame_VelkaroRenderer_nativeKeyDown(JNIEnv*,
                                                                                       jclass,
                                                                                       jint code);
JNIEXPORT void JNICALL Java_com_tolvanegames_velkarogame_VelkaroRenderer_nativeKeyUp(JNIEnv*,
                                                                                     jclass,
                                                                                     jint code);
JNIEXPORT void JNICALL Java_com_tolvanegames_velkarogame_VelkaroRenderer_nativeOnPause(JNIEnv*,
                                                                                       jclass);
JNIEXPORT void JNICALL Java_com_tolvanegames_velkarogame_VelkaroRenderer_nativeOnResume(JNIEnv*,
                                                                                        jclass);
}
