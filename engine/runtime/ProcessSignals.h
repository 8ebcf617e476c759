#pragma once

// The signals a desktop program meets. SIGINT, SIGTERM and SIGHUP ask the
// game to stop: the frame loop ends after the frame it is in, and the program
// ends as it does when its window is closed or a headless run's time is up
// (its summary printed, its settings and window saved). A second one ends it
// at once, as it would without the game's handler, and one the program was
// started with ignored (nohup) stays ignored. SIGXFSZ is ignored, so a write
// past the file-size limit, the log's included, fails instead of killing it.

namespace engine {

/// Installs the handlers; the program's main calls it first. The Android
/// host leaves the signals to its VM.
void takeProcessSignals();

/// The signal that asked the game to stop, or 0.
int stopSignal();

}  // namespace engine
