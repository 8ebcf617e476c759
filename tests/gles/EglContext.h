#pragma once

// An off-screen GLES 2 context for tests: Mesa's surfaceless platform (no
// display, no GPU needed: llvmpipe) with a pbuffer surface, made current on
// the calling thread, as an Android activity's renderer thread has one.

#include <string>

class EglContext {
  public:
    EglContext() = default;
    ~EglContext();
    EglContext(const EglContext&) = delete;
    EglContext& operator=(const EglContext&) = delete;

    /// A new context and a width x height pbuffer, current on this thread.
    /// False, with the reason in error(), when EGL or GLES 2 is not there.
    bool create(int width, int height);
    /// A new pbuffer of another size for the same context (the surface
    /// changed, the context kept).
    bool resize(int width, int height);
    /// Makes this context current again (another one was, e.g. SDL's).
    bool makeCurrent();
    /// Destroys the surface and the context: what the host loses when the
    /// app's context goes away.
    void destroy();
    const std::string& error() const { return error_; }

  private:
    bool fail(const std::string& what);
    bool makeSurface(int width, int height);

    void* display_ = nullptr;
    void* config_ = nullptr;
    void* context_ = nullptr;
    void* surface_ = nullptr;
    std::string error_;
};
