#pragma once

// Recordings played to their end: what --verify checks and what the board
// server drives every run it is sent through before it keeps any figure.

#include <memory>

#include "replay/RunRecording.h"

namespace engine {
class Backend;
}
class GameApplication;

/// Whether the running scene has played recording to its end: game over, or
/// the run has gone on past its last recorded step (a build that drives it
/// differently, or a recording that stops before its run ends).
bool playedToTheEnd(const RunRecording& recording);

/// The figures of the running scene's run; zero figures when no run is shown.
RunFigures playedFigures();

/// One game on a headless backend (fixed step, silent, nothing rasterised)
/// that plays recording after recording: the game starts with the first, and
/// each later one only replaces the run, so the atlases, sounds and services
/// are made once per process. One per process (the engine is process-wide).
/// The caller checks first that a recording belongs to this game and level
/// (playableHere). The data folder is the engine's writable path: a watched
/// run saves nothing there.
class HeadlessReplayer {
  public:
    HeadlessReplayer();
    /// Stops the game and the engine (stopEngine).
    ~HeadlessReplayer();
    HeadlessReplayer(const HeadlessReplayer&) = delete;
    HeadlessReplayer& operator=(const HeadlessReplayer&) = delete;

    /// Plays recording from its first step to its end and answers the
    /// figures the run ended with; zero figures when the game cannot run.
    RunFigures replay(std::shared_ptr<const RunRecording> recording);
    /// The game has ended itself (the director was told to end): no run can
    /// be played in this process any more.
    bool ended() const;

  private:
    std::unique_ptr<engine::Backend> backend_;
    std::unique_ptr<GameApplication> app_;
    bool backendReady_ = false;
    bool launched_ = false;
    bool failed_ = false;
};
