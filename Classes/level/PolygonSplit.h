#pragma once

// Cutting an outline into convex pieces small enough for one Box2D polygon
// each: shape files may hold outlines of up to 20 points, Box2D takes 8.

#include <box2d/box2d.h>

#include <vector>

/// Cuts a simple polygon (metres, either winding, not closed by a repeated
/// point) into convex counter-clockwise pieces of at most maxVertices vertices
/// each (at least 3), whose union is exactly the polygon. A convex outline of
/// at most maxVertices points comes back whole. Repeated points and points on
/// a straight run are dropped first. Empty when a coordinate is not finite,
/// fewer than 3 points remain, the outline has no area, or two of its edges
/// cross or touch.
std::vector<std::vector<b2Vec2>> splitIntoConvexPieces(const std::vector<b2Vec2>& outline,
                                                       int maxVertices = b2_maxPolygonVertices);

/// Signed area (square metres) of a polygon: positive when counter-clockwise.
double polygonArea(const std::vector<b2Vec2>& polygon);
