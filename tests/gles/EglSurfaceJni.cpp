// The test-only EGL helper of the plain Java host: an off-screen GLES 2
// context made current on the calling thread, as an activity's renderer
// thread has one, and its pixels read back.

#include <GLES2/gl2.h>
#include <jni.h>

#include "EglContext.h"

namespace {

EglContext& context() {
    static EglContext instance;
    return instance;
}

}  // namespace

extern "C" {

JNIEXPORT jboolean JNICALL Java_com_tolvanegames_velkarogame_EglSurface_create(JNIEnv*, jclass,
                                                                               jint width,
                                                                               jint height) {
    return context().create(width, height) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_com_tolvanegames_velkarogame_EglSurface_destroy(JNIEnv*, jclass) {
    context().destroy();
}

/// 0xRRGGBB of the surface pixel (x, y), origin top left, of a surface height pixels high.
JNIEXPORT jint JNICALL Java_com_tolvanegames_velkarogame_EglSurface_pixel(JNIEnv*, jclass, jint x,
                                                                          jint y, jint height) {
    unsigned char rgba[4] = {};
    glReadPixels(x, height - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return (rgba[0] << 16) | (rgba[1] << 8) | rgba[2];
}

}  // extern "C"
