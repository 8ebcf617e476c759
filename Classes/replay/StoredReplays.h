#pragma once

// The recordings kept in the data folder's "replays/": the best runs and any
// ".vrun" the player put there, as the Replays screen lists them, and the
// copies "Save a copy" writes into "replays/exported/". A file that cannot be
// read is listed as such, with the reason, and can still be deleted.

#include <ctime>
#include <string>
#include <vector>

#include "replay/RunRecording.h"

struct StoredReplay {
    /// Full path, and the file's name.
    std::string path;
    std::string name;
    /// When the file was last written.
    std::time_t modified = 0;
    bool readable = false;
    /// Read when readable; else why not.
    RunRecording recording;
    std::string why;
};

/// The data folder's "replays/" (full path, ending with '/').
std::string replaysFolder();
/// Every ".vrun" file in replaysFolder(), newest first (by name when written
/// in the same second); none when the folder is missing or cannot be listed.
std::vector<StoredReplay> storedReplays();
/// Writes a copy of the file at path into replaysFolder() + "exported/", named
/// after it and its time, never over another file. The copy's full path, or
/// "" with the reason in error.
std::string exportReplay(const StoredReplay& replay, std::string& error);
/// Removes the file; false with the reason in error.
bool deleteReplay(const StoredReplay& replay, std::string& error);
