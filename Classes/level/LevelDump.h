#pragma once

// What a level file yields, as JSON, for level designers (--dump-level).

#include <box2d/box2d.h>

#include <map>
#include <optional>
#include <string>

#include "level/SVGParser.h"

/// Reads the SVG level at svgPath (a path as given, else looked up like any
/// asset) with the game's reader settings into a fresh world and describes it:
/// {"height": H, "bodies": [...]} with H the document height in pixels and
/// every body in the order it was made: "type", "position" and fixture
/// "vertices" / "center" in world metres, "angle" in radians, "game_data"
/// (null when none), "fixtures" with "shape", "radius" (metres), "friction",
/// "restitution", "density" (kg per square metre) and "sensor"; a path whose
/// outline had points closer than Box2D's linear slop also gets
/// "merged_short_edges", how many of its edges merged into the next, and one
/// whose rows of edges much shorter than a pixel were simplified
/// "simplified_short_edges", how many edges that took away. Null, with
/// a one-line reason in error, when the file cannot be read (missing,
/// unreadable, over SVGParser::kMaxFileSize) or is not well-formed XML.
std::optional<std::string> dumpLevelJson(const std::string& svgPath, std::string& error);

/// The "bodies" and "height" JSON for a world whose bodies were all made in
/// order and none destroyed; gameData holds the game data of the bodies that had
/// some, shortEdges what the paths that had short edges lost to them.
std::string levelJson(const b2World& world, float documentHeight,
                      const std::map<const b2Body*, std::string>& gameData,
                      const std::map<const b2Body*, SVGParser::ShortEdges>& shortEdges);
