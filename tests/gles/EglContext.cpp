/*
 * Sets up EGL in stages that live for different lengths of time. The display and its configuration
 * are found on the first create() and stay until the destructor, while destroy() gives up only the
 * context and the surface, so a later create() builds new ones on the same display. resize() swaps
 * the surface under a living context. The steps that can fail while building return through
 * fail(), which leaves the reason in error_.
 */
#include "EglContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdio>

namespace {

EGLDisplay surfacelessDisplay() {
    // The entry point belongs to an EGL extension, so it is looked up at run time. Without it, or
    // when it yields no display, the default display is used instead.
    const auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay) {
        EGLDisplay display =
            getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (display != EGL_NO_DISPLAY)
            return display;
    }
    return eglGetDisplay(EGL_DEFAULT_DISPLAY);
}

}  // namespace

EglContext::~EglContext() {
    destroy();
    if (display_)
        eglTerminate(display_);
}

// eglGetError() also resets the error, so this has to run straight after the failing call, before
// another EGL call replaces the code.
bool EglContext::fail(const std::string& what) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%04x", eglGetError());
    error_ = what + " (EGL error " + code + ")";
    return false;
}

bool EglContext::create(int width, int height) {
    if (!display_) {
        display_ = surfacelessDisplay();
        EGLint major = 0, minor = 0;
        if (display_ == EGL_NO_DISPLAY || !eglInitialize(display_, &major, &minor)) {
            // Cleared so that the destructor does not terminate a display that was never
            // initialised, and the next create() starts again from the lookup.
            display_ = nullptr;
            return fail("no EGL display");
        }
        const EGLint attributes[] = {EGL_SURFACE_TYPE,
                                     EGL_PBUFFER_BIT,
                                     EGL_RENDERABLE_TYPE,
                                     EGL_OPENGL_ES2_BIT,
                                     EGL_RED_SIZE,
                                     8,
                                     EGL_GREEN_SIZE,
                                     8,
                                     EGL_BLUE_SIZE,
                                     8,
                                     EGL_ALPHA_SIZE,
                                     8,
                                     EGL_NONE};
        EGLint count = 0;
        // eglChooseConfig succeeds even when nothing matches, so the count is tested as well. In
        // that case the message carries 0x3000, EGL's code for success.
        if (!eglChooseConfig(display_, attributes, &config_, 1, &count) || count < 1)
            return fail("no RGBA8 pbuffer configuration for GLES 2");
        eglBindAPI(EGL_OPENGL_ES_API);
    }
    const EGLint version[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    context_ = eglCreateContext(display_, config_, EGL_NO_CONTEXT, version);
    if (context_ == EGL_NO_CONTEXT) {
        context_ = nullptr;
        return fail("no GLES 2 context");
    }
    return makeSurface(width, height);
}

bool EglContext::makeSurface(int width, int height) {
    const EGLint size[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    surface_ = eglCreatePbufferSurface(display_, config_, size);
    if (surface_ == EGL_NO_SURFACE) {
        surface_ = nullptr;
        return fail("no pbuffer surface");
    }
    if (!eglMakeCurrent(display_, surface_, surface_, context_))
        return fail("cannot make the context current");
    return true;
}

bool EglContext::resize(int width, int height) {
    if (!context_)
        return create(width, height);
    // A surface that is still current is only marked for deletion by eglDestroySurface, so it is
    // unbound first. The context is not destroyed, and its textures and programs live on.
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_);
    if (surface_)
        eglDestroySurface(display_, surface_);
    surface_ = nullptr;
    return makeSurface(width, height);
}

bool EglContext::makeCurrent() {
    return context_ && eglMakeCurrent(display_, surface_, surface_, context_);
}

void EglContext::destroy() {
    if (!display_)
        return;
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (surface_)
        eglDestroySurface(display_, surface_);
    if (context_)
        eglDestroyContext(display_, context_);
    // With these null, makeCurrent() returns false and a second destroy() has nothing left to
    // free. The display and configuration stay for the next create().
    surface_ = nullptr;
    context_ = nullptr;
}
