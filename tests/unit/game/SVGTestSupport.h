#pragma once

// A level read into a fresh world, with the game-data callbacks recorded.

#include <box2d/box2d.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "level/SVGParser.h"

struct ReadLevel {
    std::unique_ptr<b2World> world = std::make_unique<b2World>(b2Vec2(0, -10));
    std::vector<std::pair<b2Body*, std::string>> callbacks;
    SVGParser parser;
    bool parsed = false;

    explicit ReadLevel(const SVGParserSettings& settings = {})
        : parser(world.get(), settings, [this](b2Body* body, std::string data) {
              callbacks.emplace_back(body, std::move(data));
          }) {}

    /// Bodies in the order they were made.
    std::vector<b2Body*> bodies() const {
        std::vector<b2Body*> out;
        for (b2Body* b = world->GetBodyList(); b; b = b->GetNext())
            out.insert(out.begin(), b);
        return out;
    }
    /// Fixtures of body in the order they were made.
    static std::vector<b2Fixture*> fixtures(b2Body* body) {
        std::vector<b2Fixture*> out;
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
            out.insert(out.begin(), f);
        return out;
    }
    static const b2EdgeShape& edge(b2Fixture* f) {
        return *static_cast<const b2EdgeShape*>(f->GetShape());
    }
};

/// A document 480 pixels high whose body is one layer labelled "physics".
inline std::string physicsLayer(const std::string& body, const std::string& layerAttributes = "") {
    return R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:inkscape="http://www.inkscape.org/namespaces/inkscape" xmlns:sodipodi="http://sodipodi.sourceforge.net/DTD/sodipodi-0.dtd" width="800px" height="480px"><g inkscape:label="physics" )" +
           layerAttributes + ">" + body + "</g></svg>";
}

/// Reads physicsLayer(body) and returns the level.
inline std::unique_ptr<ReadLevel> readPhysicsLayer(const std::string& body,
                                                   const SVGParserSettings& settings = {}) {
    auto level = std::make_unique<ReadLevel>(settings);
    level->parsed = level->parser.parseSVGText(physicsLayer(body));
    return level;
}
