#pragma once

// The files the game cannot run without, checked before the first frame: with
// one of them missing every screen would be black or every run would end at
// once, so the program stops instead and says which file it is.

#include <string>
#include <vector>

/// The bitmap font every label uses, and the ramp shapes every run lays.
inline constexpr const char* kStartupFont = "MainFont.fnt";
inline constexpr const char* kStartupShapes = "Ramp.plist";

/// Checks that an assets folder exists and can be read, and that each atlas
/// plist and its texture, the font and its page picture, and the ramp shapes
/// are there and readable (a picture's header is read, not the whole picture).
/// One line per problem, naming the file; empty when all is well. A single
/// sprite frame missing from an atlas is no problem here: it draws as a
/// placeholder. Needs the asset roots and search paths in place.
std::vector<std::string> missingStartupFiles(const std::vector<std::string>& atlases);

/// Removes what saves stopped halfway (the game killed, the power gone) left
/// in the game's folders (progress with its best runs and screenshots,
/// options, downloads): the
/// temporary files of its plists, pictures and recordings that no save holds
/// (removeLeftTemporaries in AtomicFile.h). Needs the writable folder in place.
void cleanUpStoppedSaves();
