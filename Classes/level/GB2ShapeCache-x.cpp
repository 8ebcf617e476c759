/*
 * Reads collision shapes from a plist and puts them on Box2D bodies by name. addShapesWithFile
 * loads the plist and hands it to addShapesWithDictionary, which has a BodyReader turn each body
 * into a BodyDef with shapes in metres. addFixturesToBody and anchorPointForShape look those up
 * later, so the file has to be loaded before bodies are built. Bad data is logged and left out by
 * the piece, polygon, fixture or body, and the rest is still added.
 */
#include "level/GB2ShapeCache-x.h"

#include <initializer_list>
#include <optional>

#include "engine/base/Log.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/PlistGeometry.h"
#include "engine/resources/PlistReader.h"
#include "level/PolygonSplit.h"
#include "level/ShapeCheck.h"

using engine::Value;

namespace {

// Names the first of keys that dict lacks, for the log line; null when all are there.
const char* missingKey(const Value& dict, std::initializer_list<const char*> keys) {
    // The order of keys decides which missing one is named; the others go unreported.
    for (const char* key : keys) {
        if (!dict.has(key))
            return key;
    }
    return nullptr;
}

// Reads one body of a shape file; ptm converts its pixels to metres.
class BodyReader {
  public:
    BodyReader(std::string_view name, float ptm) : name_(name), ptm_(ptm) {}

    std::optional<GB2ShapeCache::BodyDef> read(const Value& body) {
        // Only these two keys can fail the whole body; a rejected fixture leaves the body in
        // place, even if no fixture remains.
        if (const char* key = missingKey(body, {"anchorpoint", "fixtures"})) {
            engine::logError("GB2ShapeCache: body %s lacks \"%s\"; left out", name_.c_str(), key);
            return std::nullopt;
        }
        GB2ShapeCache::BodyDef def;
        def.anchorPoint = engine::pointFromString(body["anchorpoint"].asString());
        for (const Value& fixture : body["fixtures"].asArray())
            readFixture(fixture, def.fixtures);
        return def;
    }

  private:
    void readFixture(const Value& f, std::vector<GB2ShapeCache::FixtureDef>& out) {
        // userdataCbValue is not in this list, so its absence does not reject the fixture. The
        // shape data is checked later, as it depends on fixture_type.
        if (const char* key =
                missingKey(f, {"filter_categoryBits", "filter_maskBits", "filter_groupIndex",
                               "friction", "density", "restitution", "isSensor", "fixture_type"})) {
            engine::logError("GB2ShapeCache: a fixture of %s lacks \"%s\"; left out", name_.c_str(),
                             key);
            return;
        }
        // Holds what the shapes of this fixture share; add copies it for each convex piece or
        // circle.
        GB2ShapeCache::FixtureDef templ;
        b2FixtureDef& fd = templ.fixture;
        // The casts keep the low 16 bits, so a mask written as -1 becomes 65535, with each
        // category bit set.
        fd.filter.categoryBits = static_cast<uint16>(f["filter_categoryBits"].asInt64());
        fd.filter.maskBits = static_cast<uint16>(f["filter_maskBits"].asInt64());
        fd.filter.groupIndex = static_cast<int16>(f["filter_groupIndex"].asInt64());
        fd.friction = f["friction"].asFloat();
        fd.density = f["density"].asFloat();
        fd.restitution = f["restitution"].asFloat();
        fd.isSensor = f["isSensor"].asInt64() != 0;
        templ.callbackData = f["userdataCbValue"].asInt();
        if (!isUsablePhysicalValue(fd.friction) || !isUsablePhysicalValue(fd.density) ||
            !isUsablePhysicalValue(fd.restitution)) {
            engine::logError(
                "GB2ShapeCache: a fixture of %s has friction, density or restitution out "
                "of range; left out",
                name_.c_str());
            return;
        }
        const std::string type = f["fixture_type"].asString();
        if (type == "POLYGON")
            readPolygons(f, templ, out);
        else if (type == "CIRCLE")
            readCircle(f, templ, out);
        else
            engine::logError("GB2ShapeCache: a fixture of %s: Unknown fixtureType \"%s\"; left out",
                             name_.c_str(), type.c_str());
    }

    void readPolygons(const Value& f, const GB2ShapeCache::FixtureDef& templ,
                      std::vector<GB2ShapeCache::FixtureDef>& out) {
        if (!f["polygons"].isArray()) {
            engine::logError("GB2ShapeCache: a polygon fixture of %s lacks \"polygons\"; left out",
                             name_.c_str());
            return;
        }
        // Counts rejected polygons too, so the number in a log line is the position in the plist,
        // from 0.
        std::size_t index = 0;
        for (const Value& polygon : f["polygons"].asArray()) {
            const std::size_t n = polygon.size();
            if (n < 3 || n > static_cast<std::size_t>(GB2ShapeCache::kMaxPolygonPoints)) {
                engine::logError(
                    "GB2ShapeCache: polygon %zu of %s has %zu points (3 to %d allowed); "
                    "left out",
                    index, name_.c_str(), n, GB2ShapeCache::kMaxPolygonPoints);
            } else {
                addPolygon(polygon, index, templ, out);
            }
            ++index;
        }
    }

    // Box2D takes at most 8 convex vertices, so every outline is cut into convex
    // pieces covering the same area.
    void addPolygon(const Value& polygon, std::size_t index, const GB2ShapeCache::FixtureDef& templ,
                    std::vector<GB2ShapeCache::FixtureDef>& out) {
        std::vector<b2Vec2> outline;
        for (const Value& point : polygon.asArray()) {
            const engine::Vec2 p = engine::pointFromString(point.asString());
            // With a ptm of 32, the point (64, 16) becomes (2, 0.5) metres.
            outline.emplace_back(p.x / ptm_, p.y / ptm_);
        }
        const auto pieces = splitIntoConvexPieces(outline);
        if (pieces.empty()) {
            engine::logError(
                "GB2ShapeCache: polygon %zu of %s is not a simple outline with area; "
                "left out",
                index, name_.c_str());
        }
        for (const std::vector<b2Vec2>& piece : pieces) {
            b2PolygonShape shape;
            if (!setPolygonShape(shape, piece.data(), static_cast<int>(piece.size()))) {
                engine::logError(
                    "GB2ShapeCache: a piece of polygon %zu of %s is degenerate or out of "
                    "range; left out",
                    index, name_.c_str());
                // The other pieces are still added, so the outline may end up with a gap.
                continue;
            }
            add(shape, templ, out);
        }
    }

    void readCircle(const Value& f, const GB2ShapeCache::FixtureDef& templ,
                    std::vector<GB2ShapeCache::FixtureDef>& out) {
        const Value& circle = f["circle"];
        if (const char* key = missingKey(circle, {"radius", "position"})) {
            engine::logError("GB2ShapeCache: a circle fixture of %s lacks \"%s\"; left out",
                             name_.c_str(), key);
            return;
        }
        b2CircleShape shape;
        shape.m_radius = circle["radius"].asFloat() / ptm_;
        const engine::Vec2 p = engine::pointFromString(circle["position"].asString());
        shape.m_p.Set(p.x / ptm_, p.y / ptm_);
        if (!isUsableCircle(shape.m_p, shape.m_radius)) {
            engine::logError(
                "GB2ShapeCache: a circle of %s has no usable radius or centre; left out",
                name_.c_str());
            return;
        }
        add(shape, templ, out);
    }

    template <class Shape>
    void add(const Shape& shape, const GB2ShapeCache::FixtureDef& templ,
             std::vector<GB2ShapeCache::FixtureDef>& out) {
        // A fixture without density gives the body no mass or inertia, so the test is only for the
        // others.
        if (templ.fixture.density > 0 && !hasResolvableInertia(shape)) {
            engine::logError(
                "GB2ShapeCache: a fixture of %s is too small for its distance from the "
                "body origin; left out",
                name_.c_str());
            return;
        }
        // The shape is kept by value beside the fixture, and fixture.shape stays unset: a pointer
        // stored here would dangle once the vector grows and moves its elements. addFixturesToBody
        // sets it at each use.
        GB2ShapeCache::FixtureDef& def = out.emplace_back(templ);
        def.shape = shape;
    }

    std::string name_;
    float ptm_;
};

}  // namespace

GB2ShapeCache* GB2ShapeCache::sharedGB2ShapeCache() {
    // Built on first use and shared from then on; callers do not own it.
    static GB2ShapeCache instance;
    return &instance;
}

void GB2ShapeCache::addShapesWithFile(const std::string& plist) {
    const std::string path = engine::FileUtils::getInstance().fullPathForFilename(plist);
    // An unresolved path becomes an empty Value, which the dictionary check reports as not found.
    addShapesWithDictionary(path.empty() ? Value() : engine::readPlistFile(path), plist);
}

void GB2ShapeCache::addShapesWithDictionary(const Value& plist, std::string_view origin) {
    // A string_view need not end in a zero byte, so %.*s prints it by length.
    const int originLength = static_cast<int>(origin.size());
    if (!plist.isDict()) {
        engine::logError("GB2ShapeCache: %.*s: Shape-file not found", originLength, origin.data());
        return;
    }
    if (plist.size() == 0) {
        engine::logError("GB2ShapeCache: %.*s: plist file empty or not existing", originLength,
                         origin.data());
        return;
    }
    const Value& metadata = plist["metadata"];
    if (metadata["format"].asInt() != 1) {
        engine::logError("GB2ShapeCache: %.*s: Format not supported; read as format 1",
                         originLength, origin.data());
    }
    const float ptm = metadata["ptm_ratio"].asFloat();
    // Written as a negated test so that NaN is refused as well as 0 and negatives; the coordinates
    // are divided by this.
    if (!(ptm > 0)) {
        engine::logError("GB2ShapeCache: %.*s has no positive \"ptm_ratio\"; nothing added",
                         originLength, origin.data());
        return;
    }
    // Holds the ratio of the latest file to get this far, while bodies already in the cache were
    // converted with their own file's ratio.
    ptmRatio_ = ptm;
    if (!plist["bodies"].isDict()) {
        engine::logError("GB2ShapeCache: %.*s has no \"bodies\"; nothing added", originLength,
                         origin.data());
        return;
    }
    for (const auto& [name, body] : plist["bodies"].asDict()) {
        // A body that reads well replaces an earlier one of the same name; one that fails leaves
        // the earlier one standing.
        if (std::optional<BodyDef> def = BodyReader(name, ptm).read(body))
            shapeObjects_[name] = std::move(*def);
    }
}

const GB2ShapeCache::BodyDef* GB2ShapeCache::bodyDefForShape(const std::string& shape) const {
    // The result points into the cache, so it must not be kept across reset.
    const auto it = shapeObjects_.find(shape);
    return it == shapeObjects_.end() ? nullptr : &it->second;
}

void GB2ShapeCache::addFixturesToBody(b2Body* body, const std::string& shape) const {
    const BodyDef* def = bodyDefForShape(shape);
    if (!def || !body) {
        engine::log("GB2ShapeCache: no shape named %s (or no body); no fixtures added",
                    shape.c_str());
        return;
    }
    // Box2D cannot create fixtures during a step, for example from a contact callback, so such a
    // call adds nothing and has to be made after the step.
    if (body->GetWorld()->IsLocked()) {
        engine::log("GB2ShapeCache: the world is stepping; %s not added", shape.c_str());
        return;
    }
    for (const FixtureDef& f : def->fixtures) {
        // A copy, since the cached definition is const and its shape pointer must be set. Box2D
        // clones the shape in CreateFixture, so the body does not depend on the cache afterwards.
        b2FixtureDef fd = f.fixture;
        fd.shape = std::visit([](const auto& s) -> const b2Shape* { return &s; }, f.shape);
        body->CreateFixture(&fd);
    }
}

engine::Vec2 GB2ShapeCache::anchorPointForShape(const std::string& shape) const {
    if (const BodyDef* def = bodyDefForShape(shape))
        return def->anchorPoint;
    // (0, 0) can also be a real anchor point, so only the log tells the two apart.
    engine::log("GB2ShapeCache: no shape named %s; anchor point (0, 0)", shape.c_str());
    return {};
}

void GB2ShapeCache::reset() {
    // Drops the bodies only; ptmRatio_ keeps its value.
    shapeObjects_.clear();
}
