#pragma once

// How the screen and the physics world measure: pixels of the 480 × 320
// design against Box2D's metres, and degrees (sprites) against radians
// (bodies); and how hard the world pulls down.

/// Pixels per metre between the screen and the physics world.
inline constexpr float kPixelsPerMetre = 40.0f;
/// A sprite's rotation in degrees is −(its body's angle in radians) × this.
inline constexpr float kDegreesPerRadian = 57.29578f;
/// The world's gravity, metres per second squared, straight down. What runs in
/// the world reads it from the world (b2World::GetGravity).
inline constexpr float kGravity = 10.0f;
