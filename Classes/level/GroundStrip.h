#pragma once

// The endless ground strip the game lays under the level: pieces of
// kGroundPieceWidth × kGroundPieceHeight pixels, centred kGroundPieceCentreY
// pixels up, edge to edge. Nothing falls through its top.

inline constexpr float kGroundPieceWidth = 480.0f;
inline constexpr float kGroundPieceHeight = 87.0f;
inline constexpr float kGroundPieceCentreY = 42.0f;
/// The top of the strip, in pixels.
inline constexpr float kGroundTop = kGroundPieceCentreY + kGroundPieceHeight / 2;
