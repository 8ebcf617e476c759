#pragma once

// Checks that stand between data read from level and shape files and Box2D.
// The installed Box2D aborts the program on a failed assertion, so every shape
// and physical value from a file passes through here before it reaches it.

#include <box2d/box2d.h>

#include <vector>

/// Largest magnitude, in metres, accepted for a coordinate read from a file
/// (body positions and shape-local points alike); beyond it float precision is
/// too coarse for the physics to mean anything.
inline constexpr float kMaxLevelCoordinate = 1.0e5f;

/// Largest density (kg per square metre) or friction accepted from a file, so
/// masses and inertias stay far inside the float range.
inline constexpr float kMaxPhysicalValue = 1.0e6f;

/// Smallest polygon area, in square metres, handed to Box2D (its own limit,
/// FLT_EPSILON, leaves no room for rounding).
inline constexpr double kMinPolygonArea = 1.0e-5;

/// True when v is finite and within ±kMaxLevelCoordinate.
bool isUsableCoordinate(float v);

/// True when both coordinates of p pass isUsableCoordinate.
bool isUsablePoint(const b2Vec2& p);

/// True when v is finite and within 0 … kMaxPhysicalValue (density, friction, restitution).
bool isUsablePhysicalValue(float v);

/// The polygon b2PolygonShape::Set builds from points (metres), made safe for
/// it: the convex hull, counter-clockwise, with points closer than twice
/// Box2D's welding distance merged and vertices that barely turn dropped, so
/// Box2D's own float hull finds exactly these vertices. Empty when a point is
/// not usable, fewer than 3 vertices remain, more than b2_maxPolygonVertices
/// remain, or the area is below kMinPolygonArea.
std::vector<b2Vec2> convexHullForBox2D(const b2Vec2* points, int count);

/// Sets shape from the hull of points (see convexHullForBox2D); false, shape
/// untouched, when there is no valid hull.
bool setPolygonShape(b2PolygonShape& shape, const b2Vec2* points, int count);

/// True when a circle of this centre (metres) and radius (metres) is safe for
/// Box2D: usable coordinates and 0 < radius ≤ kMaxLevelCoordinate.
bool isUsableCircle(const b2Vec2& center, float radius);

/// False when a fixture of shape with positive density could leave its body
/// with a rotational inertia that rounds to zero or below once Box2D moves it
/// to the centre of mass (a tiny shape far from the body origin): Box2D asserts
/// on that. Shapes without area always pass.
bool hasResolvableInertia(const b2Shape& shape);
