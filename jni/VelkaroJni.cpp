// The library's entry points for the Android host. The load hook keeps the
// Java VM; the static methods of the renderer class forward the surface, the
// frames, the touches, the back key and the activity's pause and resume to
// the host, on the renderer's thread (the activity hands its touches and
// lifecycle over with GLSurfaceView.queueEvent).

#include "VelkaroJni.h"

#include "AndroidHost.h"
#include "engine/services/JniHelper.h"
#include "services/CloudSyncService.h"
#include "services/SocialProfileService.h"

using engine::InputEvent;

namespace {

AndroidHost& host() {
    static AndroidHost instance;
    return instance;
}

}  // namespace

extern "C" {

JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) {
    engine::JniHelper::setJavaVM(vm);
    return JNI_VERSION_1_4;
}

/// onSurfaceCreated: a surface with a new GL context, width x height pixels.
JNIEXPORT void JNICALL Java_com_tolvanegames_velkarogame_VelkaroRenderer_nativeInit(JNIEnv*, jclass,
                                                                                    jint width,
                                                                                    jint height) {
    host().surfaceCreated(width, height);
}

/// onSurfaceChanged: the surface's new size in pixels.
JNIEXPORT void JNICALL Java_com_tolvanegames_velkarogame_VelkaroRenderer_nativeResize(JNIEnv*,
                                                                                      jclass,
                                                                                      jint width,
                                                                                      jint height) {
    host().surfaceChanged(width, height);
}

/// onDrawFrame: one frame at System.nanoTime(); false once the game has ended.
JNIEXPORT jboolean JNICALL Java_com_tolvanegames_velkarogame_VelkaroRenderer_nativeRender(
    JNIEnv*, jclass, jlong frameTimeNanos) {
    return host().renderFrame(frameTimeNanos) ? JNI_TRUE : JNI_FALSE;
}

/// A pointer went down (ACTION_DOWN, ACTION_POINTER_DOWN), in surface pixels.
JNIEXPORT void JNICALL Java_com_tolvanegames_velkarogame_VelkaroRenderer_nativeTouchBegan(
    JNIEnv*, jclass, jint id, jfloat x, jfloat y) {
    host().touch(InputEvent::Type::TouchBegan, id, x, y);
}

/// A pointer moved (ACTION_MOVE, once per pointer).
JNIEXPORT void JNICALL Java_com_tolvanegames_velkarogame_VelkaroRenderer_nativeTouchMoved(
    JNIEnv*, jclass, jint id, jfloat x, jfloat y) {
    host().touch(InputEvent::Type::TouchMoved, id, x, y);
}

/// A pointer went up (ACTION_UP, ACTION_POINTER_UP).
JNIEXPORT void JNICALL Java_com_tolvanegames_velkarogame_VelkaroRenderer_nativeTouchEnded(
    JNIEnv*, jclass, jint id, jfloat x, jfloat y) {
    host().touch(InputEvent::Type::TouchEnded, id, x, y);
}

/// The gesture was taken away (ACTION_CANCEL, once per pointer).
JNIEXPORT void JNICALL Java_com_tolvanegames_velkarogame_VelkaroRenderer_nativeTouchCancelled(
    JNIEnv*, jclass, jint id, jfloat x, jfloat y) {
    host().touch(InputEvent::Type::TouchCancelled, id, x, y);
}

/// onKeyDown with Android's key code; only the back key reaches the game.
JNIEXPORT void JNICALL Java_com_tolvanegames_velkarogame_VelkaroRenderer_nativeKeyDown(JNIEnv*,
                                                                                       jclass,
                                                                                       jint code) {
    host().key(code, true);
}

JNIEXPORT void JNICALL Java_com_tolvanegames_velkarogame_VelkaroRenderer_nativeKeyUp(JNIEnv*,
                                                                                     jclass,
                                                                                     jint code) {
    host().key(code, false);
}

/// The activity's onPause: the frame loop stops.
JNIEXPORT void JNICALL Java_com_tolvanegames_velkarogame_VelkaroRenderer_nativeOnPause(JNIEnv*,
                                                                                       jclass) {
    host().pause();
}

/// The activity's onResume: the frame loop starts again.
JNIEXPORT void JNICALL Java_com_tolvanegames_velkarogame_VelkaroRenderer_nativeOnResume(JNIEnv*,
                                                                                        jclass) {
    host().resume();
}

}  // extern "C"
