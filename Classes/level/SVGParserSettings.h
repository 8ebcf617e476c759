#pragma once

#include <box2d/box2d.h>

#include "scene/WorldUnits.h"

/// What the game hands to the level reader. The defaults are the game's own values.
struct SVGParserSettings {
    /// Restitution of a fixture whose "physics" attribute names none.
    float defaultRestitution = 0.0f;
    /// Friction of a fixture whose "physics" attribute names none.
    float defaultFriction = 1.0f;
    /// Density (kg per square metre) of a fixture whose "physics" attribute names none.
    float defaultDensity = 0.0f;
    /// Points a cubic curve is sampled into; each becomes one edge.
    unsigned int curveSamples = 15;
    /// The world's gravity in metres per second squared; carried along, not read by the reader.
    b2Vec2 gravity{0.0f, -kGravity};
    /// SVG pixels per world metre.
    float ptmRatio = kPixelsPerMetre;
};
