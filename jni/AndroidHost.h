#pragma once

// What the Android host's calls do to the game, apart from JNI: the renderer
// thread's surface callbacks, its frames, the touches and keys forwarded to
// it, and the activity's pause and resume. Every call comes on the renderer's
// thread, which is the game's main thread.

#include <cstdint>
#include <memory>

#include "app/GameApplication.h"
#include "engine/platform/gles/GlesBackend.h"

class AndroidHost {
  public:
    AndroidHost();
    /// Ends a started game: the application before the backend it was
    /// attached to.
    ~AndroidHost();
    AndroidHost(const AndroidHost&) = delete;
    AndroidHost& operator=(const AndroidHost&) = delete;

    /// Android's key code of the back key.
    static constexpr int kKeycodeBack = 4;

    /// A surface with a new GL context exists. The first time the game starts
    /// at that size; later (the old context was lost) the renderer is set up
    /// again, every texture decoded and uploaded anew and the
    /// come-to-foreground notification posted.
    void surfaceCreated(int width, int height);
    void surfaceChanged(int width, int height);
    /// One frame at the given time of a monotonic clock; false once the game
    /// has ended (the activity should finish), also when it could not start,
    /// and nothing runs before the first surface.
    bool renderFrame(std::int64_t frameTimeNanos);
    /// A touch at a surface pixel (origin top left).
    void touch(engine::InputEvent::Type type, int id, float x, float y);
    /// Only the back key is known; other keys are ignored.
    void key(int androidKeyCode, bool down);
    /// The activity went to the background: the frame loop stops.
    void pause();
    /// The activity came back: the frame loop starts again.
    void resume();

    bool isStarted() const { return application_ != nullptr; }
    engine::GlesBackend* backend() const { return backend_.get(); }

  private:
    void startGame(int width, int height);

    std::unique_ptr<engine::GlesBackend> backend_;
    std::unique_ptr<GameApplication> application_;
};
