#pragma once

// The process-wide library of body shapes traced in a physics-shape editor and
// exported as shape plists ("Ramp.plist"): named bodies, each a list of
// fixture definitions in metres, added on request to any Box2D body.

#include <box2d/box2d.h>

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/resources/Value.h"

class GB2ShapeCache {
  public:
    /// Most points one polygon of a shape file may have.
    static constexpr int kMaxPolygonPoints = 20;

    /// One fixture as read from a file; the shape is kept here and copied by
    /// Box2D when a fixture is made from it.
    struct FixtureDef {
        b2FixtureDef fixture;  // shape pointer set when used
        std::variant<b2PolygonShape, b2CircleShape> shape;
        int callbackData = 0;
    };
    /// A named body: its fixtures in file order and its anchor point.
    struct BodyDef {
        std::vector<FixtureDef> fixtures;
        engine::Vec2 anchorPoint;
    };

    /// The instance, empty on first use.
    static GB2ShapeCache* sharedGB2ShapeCache();

    /// Reads the shape plist (looked up like any asset) and adds its bodies,
    /// replacing those of the same name; sets ptmRatio. What a file gets wrong
    /// is logged as an error and left out; the rest loads.
    void addShapesWithFile(const std::string& plist);
    /// The same for a plist already read; origin names it in log lines.
    void addShapesWithDictionary(const engine::Value& plist, std::string_view origin);

    /// Creates on body one fixture per definition of the named shape, in order.
    /// An unknown name (or a null body) is logged and adds nothing.
    void addFixturesToBody(b2Body* body, const std::string& shape) const;
    /// The anchor point of the named shape ((0, 0), logged, when unknown).
    engine::Vec2 anchorPointForShape(const std::string& shape) const;
    /// The definition of the named shape, or null.
    const BodyDef* bodyDefForShape(const std::string& shape) const;
    /// Pixels per metre of the file read last.
    float getPtmRatio() const { return ptmRatio_; }
    /// Forgets every shape.
    void reset();

  private:
    GB2ShapeCache() = default;

    std::map<std::string, BodyDef, std::less<>> shapeObjects_;
    float ptmRatio_ = 0;
};
