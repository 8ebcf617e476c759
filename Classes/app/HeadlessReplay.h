#pragma once

// A recording played to its end: what --verify checks and what the board
// server drives every run it is sent through before it keeps any figure.

#include <memory>

#include "replay/RunRecording.h"

/// Whether the running scene has played recording to its end: game over, or
/// the run has gone on past its last recorded step (a build that drives it
/// differently, or a recording that stops before its run ends).
bool playedToTheEnd(const RunRecording& recording);

/// The figures of the running scene's run; zero figures when no run is shown.
RunFigures playedFigures();

/// Plays recording from its first step to its end in a game of its own on a
/// headless backend (fixed step, silent, nothing rasterised) and answers the
/// figures the run ended with. The engine is started for it and stopped after,
/// so it can be called again in the same process; the caller checks first that
/// the recording belongs to this game and level (playableHere). The data
/// folder is the engine's writable path: a watched run saves nothing there.
RunFigures replayHeadless(std::shared_ptr<const RunRecording> recording);
