#include "level/LevelDump.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "engine/base/JsonText.h"
#include "engine/resources/FileUtils.h"
#include "level/SVGParser.h"

namespace {

// Seven significant digits hide the noise of widening a float: 0.1f is written as 0.1, not
// 0.1000000015.
void appendNumber(std::string& out, float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(v));
    out += buf;
}

void appendPoint(std::string& out, const b2Vec2& p) {
    out += '[';
    appendNumber(out, p.x);
    out += ", ";
    appendNumber(out, p.y);
    out += ']';
}

const char* typeName(b2BodyType type) {
    switch (type) {
        case b2_kinematicBody:
            return "kinematic";
        case b2_dynamicBody:
            return "dynamic";
        default:
            return "static";
    }
}

// Shape coordinates are relative to the body, so each point goes through xf to reach world metres:
// with the body at (2, 3) and no rotation, a vertex (1, 0) is written as [3, 3]. The radius needs
// no conversion because a b2Transform only rotates and moves.
void appendShape(std::string& out, const b2Shape& shape, const b2Transform& xf) {
    if (shape.GetType() == b2Shape::e_circle) {
        const auto& c = static_cast<const b2CircleShape&>(shape);
        out += "\"shape\": \"circle\", \"center\": ";
        appendPoint(out, b2Mul(xf, c.m_p));
        out += ", \"radius\": ";
        appendNumber(out, c.m_radius);
        return;
    }
    std::vector<b2Vec2> vertices;
    if (shape.GetType() == b2Shape::e_edge) {
        const auto& e = static_cast<const b2EdgeShape&>(shape);
        vertices = {e.m_vertex1, e.m_vertex2};
        out += "\"shape\": \"edge\", \"vertices\": [";
    } else {
        // What is neither circle nor edge is cast to a polygon, so the world must hold no chain
        // shapes.
        const auto& p = static_cast<const b2PolygonShape&>(shape);
        vertices.assign(p.m_vertices, p.m_vertices + p.m_count);
        out += "\"shape\": \"polygon\", \"vertices\": [";
    }
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        out += i ? ", " : "";
        appendPoint(out, b2Mul(xf, vertices[i]));
    }
    out += ']';
}

void appendFixture(std::string& out, const b2Fixture& f, const b2Transform& xf) {
    out += '{';
    appendShape(out, *f.GetShape(), xf);
    out += ", \"friction\": ";
    appendNumber(out, f.GetFriction());
    out += ", \"restitution\": ";
    appendNumber(out, f.GetRestitution());
    out += ", \"density\": ";
    appendNumber(out, f.GetDensity());
    out += ", \"sensor\": ";
    out += f.IsSensor() ? "true" : "false";
    out += '}';
}

void appendBody(std::string& out, const b2Body& body, const std::string* gameData,
                const SVGParser::ShortEdges& shortEdges) {
    out += "{\"type\": \"";
    out += typeName(body.GetType());
    out += "\", \"position\": ";
    appendPoint(out, body.GetPosition());
    out += ", \"angle\": ";
    appendNumber(out, body.GetAngle());
    out += ", \"game_data\": ";
    if (gameData)
        out += engine::jsonQuoted(*gameData);
    else
        out += "null";
    if (shortEdges.merged > 0)
        out += ", \"merged_short_edges\": " + std::to_string(shortEdges.merged);
    if (shortEdges.simplified > 0)
        out += ", \"simplified_short_edges\": " + std::to_string(shortEdges.simplified);
    out += ", \"fixtures\": [";
    // Box2D lists the newest fixture first.
    std::vector<const b2Fixture*> fixtures;
    for (const b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext())
        fixtures.push_back(f);
    std::reverse(fixtures.begin(), fixtures.end());
    for (std::size_t i = 0; i < fixtures.size(); ++i) {
        out += i ? ", " : "";
        appendFixture(out, *fixtures[i], body.GetTransform());
    }
    out += "]}";
}

// The path as given wins over the asset lookup; an empty result means neither found a file.
// Passing ec makes a failed file check count as not found instead of throwing.
std::string findLevel(const std::string& svgPath) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(svgPath, ec))
        return svgPath;
    return engine::FileUtils::getInstance().isFileExist(svgPath)
               ? engine::FileUtils::getInstance().fullPathForFilename(svgPath)
               : std::string();
}

}  // namespace

std::string levelJson(const b2World& world, float documentHeight,
                      const std::map<const b2Body*, std::string>& gameData,
                      const std::map<const b2Body*, SVGParser::ShortEdges>& shortEdges) {
    // Box2D lists the newest body first.
    std::vector<const b2Body*> bodies;
    for (const b2Body* b = world.GetBodyList(); b; b = b->GetNext())
        bodies.push_back(b);
    std::reverse(bodies.begin(), bodies.end());
    std::string out = "{\"height\": ";
    appendNumber(out, documentHeight);
    out += ", \"bodies\": [";
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        out += i ? ",\n  " : "\n  ";
        const auto data = gameData.find(bodies[i]);
        const auto lost = shortEdges.find(bodies[i]);
        appendBody(out, *bodies[i], data == gameData.end() ? nullptr : &data->second,
                   lost == shortEdges.end() ? SVGParser::ShortEdges{} : lost->second);
    }
    out += bodies.empty() ? "]}" : "\n]}";
    return out;
}

std::optional<std::string> dumpLevelJson(const std::string& svgPath, std::string& error) {
    const std::string path = findLevel(svgPath);
    std::string bytes, problem;
    if (path.empty() || !SVGParser::readSVGFile(path, bytes, problem)) {
        error = "cannot read level file " + svgPath + ": " +
                (path.empty() ? std::string("no such file") : problem);
        return std::nullopt;
    }
    const SVGParserSettings settings;
    b2World world(settings.gravity);
    world.SetAllowSleeping(true);
    std::map<const b2Body*, std::string> gameData;
    SVGParser parser(&world, settings,
                     [&](b2Body* body, std::string data) { gameData[body] = std::move(data); });
    if (!parser.parseSVGText(bytes, path)) {
        error = "level file " + svgPath + " is not well-formed XML";
        return std::nullopt;
    }
    std::map<const b2Body*, SVGParser::ShortEdges> shortEdges;
    for (const SVGParser::ShortEdges& lost : parser.shortEdges())
        shortEdges[lost.body] = lost;
    return levelJson(world, parser.worldSize().height, gameData, shortEdges);
}
