#pragma once

// velkaro-board's command line.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "BoardServer.h"

namespace board {

struct BoardOptions {
    std::string host = "127.0.0.1";
    int port = 8650;
    std::string db = "velkaro-board.sqlite";
    /// Verifier processes; 0: one per processor.
    std::size_t workers = 0;
    /// Recordings waiting for a verifier; 0: four per worker.
    std::size_t queue = 0;
    int maxMinutes = 20;
    int verifySeconds = 30;
    ServerLimits limits;
    /// Where the game's assets are; "" for the game's own lookup.
    std::string assets;
    bool help = false;
    bool version = false;
    bool verifierLogs = false;

    /// The verifier process (started by the server itself).
    bool verifier = false;
    std::string dataDir;
};

/// Reads args (without the program's name); false with a one-line reason.
bool parseBoardOptions(const std::vector<std::string>& args, BoardOptions& out, std::string& error);
/// --help's text.
const char* boardUsage();

}  // namespace board
