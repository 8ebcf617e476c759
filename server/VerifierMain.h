#pragma once

// The verifier process (velkaro-board --verifier): reads recordings from its
// standard input, each as a 4-byte big-endian length and the bytes, drives
// each with the game's simulation and answers one line of JSON per recording
// on its standard output (Verdict.h). Ends at the end of its input.

#include <cstdint>
#include <string>

namespace board {

/// The verifier's loop; assets "" keeps the game's own lookup. dataDir is a
/// scratch folder of its own (a watched run saves nothing, but the game keeps
/// its lock and settings there). The process exit code.
int runVerifier(const std::string& assets, const std::string& dataDir, std::uint32_t maxSteps);

}  // namespace board
