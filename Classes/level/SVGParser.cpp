#include "level/SVGParser.h"

#include <cmath>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/resources/FileUtils.h"
#include "level/LevelFile.h"
#include "level/SVGNumbers.h"
#include "level/ShapeCheck.h"

namespace {

constexpr const char* kRefusedElements[] = {"circle", "ellipse", "line", "polyline", "polygon"};

SVGParser::Attributes attributeMap(const char** atts) {
    SVGParser::Attributes map;
    for (int i = 0; atts && atts[i] && atts[i + 1]; i += 2)
        map.emplace(atts[i], atts[i + 1]);  // emplace keeps the first of a repeated name
    return map;
}

// A document size that is not finite would make every position unusable.
float sizeValue(const SVGParser::Attributes& attribs, const char* name) {
    const auto it = attribs.find(name);
    const float v = it == attribs.end() ? 0.0f : readDouble(it->second);
    if (std::isfinite(v))
        return v;
    engine::log("SVGParser: document %s is not a finite number; using 0", name);
    return 0;
}

}  // namespace

// The whole document is parsed, and the callback called, before this returns. The parse result is
// dropped, so a reader comes back even after a failed read; a caller that keeps it must retain it.
SVGParser* SVGParser::parserWithSVGFilename(const std::string& filename, b2World* world,
                                            const SVGParserSettings& settings,
                                            BodyCallback callback) {
    auto* parser = new SVGParser(world, settings, std::move(callback));
    parser->initWithSVGFilename(filename);
    parser->autorelease();
    return parser;
}

SVGParser::SVGParser(b2World* world, const SVGParserSettings& settings, BodyCallback callback)
    : world_(world), settings_(settings), callback_(std::move(callback)) {
    // Coordinates are divided by this ratio, so zero would give infinite positions and a negative
    // value would mirror the level.
    if (!std::isfinite(settings_.ptmRatio) || settings_.ptmRatio <= 0) {
        engine::log("SVGParser: pixels per metre %g is not positive; using %g",
                    static_cast<double>(settings_.ptmRatio), static_cast<double>(kPixelsPerMetre));
        settings_.ptmRatio = kPixelsPerMetre;
    }
    const SVGParserSettings game;
    const auto keepUsable = [](float& value, float fallback, const char* name) {
        if (isUsablePhysicalValue(value))
            return;
        engine::log("SVGParser: default %s %g is out of range; using %g", name,
                    static_cast<double>(value), static_cast<double>(fallback));
        value = fallback;
    };
    keepUsable(settings_.defaultRestitution, game.defaultRestitution, "restitution");
    keepUsable(settings_.defaultFriction, game.defaultFriction, "friction");
    keepUsable(settings_.defaultDensity, game.defaultDensity, "density");
    if (!world_)
        engine::log("SVGParser: no world given; no bodies will be made");
    resetDocument();
}

void SVGParser::resetDocument() {
    transformStack_.fill(engine::AffineTransform::identity());
    stackTop_ = 0;
    groupsBeyondStack_ = 0;
    reportedDeepNesting_ = false;
    isPhysicsLayer_ = false;
    worldSize_ = {};
    transformAttribs_.clear();
    physicsAttribs_.clear();
    gameAttribs_.clear();
    shortEdges_.clear();
}

bool SVGParser::initWithSVGFilename(const std::string& filename) {
    return parseSVGFile(engine::FileUtils::getInstance().fullPathForFilename(filename));
}

bool SVGParser::readSVGFile(const std::string& fullPath, std::string& bytes, std::string& problem) {
    return engine::FileUtils::getInstance().readFile(fullPath, bytes, kMaxFileSize, problem);
}

bool SVGParser::parseSVGFile(const std::string& fullPath) {
    resetDocument();
    fileDigest_.clear();
    std::string bytes, problem;
    if (!readSVGFile(fullPath, bytes, problem)) {
        engine::log("SVGParser: cannot read level file '%s': %s", fullPath.c_str(),
                    problem.c_str());
        return false;
    }
    fileDigest_ = levelDigestOf(bytes);
    return parseSVGText(bytes, fullPath);
}

bool SVGParser::parseSVGText(std::string_view document, std::string_view origin) {
    resetDocument();
    engine::SAXParser parser;
    parser.setDelegator(this);
    return parser.parse(document.data(), document.size(), origin);
}

void SVGParser::startElement(const char* name, const char** atts) {
    const Attributes attribs = attributeMap(atts);
    const std::string_view element(name);
    if (element == "svg")
        worldSize_ = {sizeValue(attribs, "width"), sizeValue(attribs, "height")};
    // Must come before pushTransformMatrix, which reads the transform text stored here.
    parseAttribs(attribs);
    if (element == "g") {
        pushTransformMatrix();
        readLayerLabel(attribs);
    }
    if (!isPhysicsLayer_)
        return;
    b2Body* body = makeElementBody(element, attribs);
    if (body && !gameAttribs_.empty() && callback_)
        callback_(body, gameAttribs_);
}

b2Body* SVGParser::makeElementBody(std::string_view element, const Attributes& attribs) {
    if (element == "path")
        return parsePath(attribs);
    if (element == "rect")
        return parseRect(attribs);
    for (const char* refused : kRefusedElements) {
        if (element == refused)
            engine::log("SVGParser: %s not supported yet", refused);
    }
    return nullptr;
}

void SVGParser::readLayerLabel(const Attributes& attribs) {
    const auto label = attribs.find("inkscape:label");
    // A group without a label keeps the flag as it is, so plain groups nested in a physics layer
    // still count as part of it. "physics_ground" matches; "Physics" does not.
    if (label != attribs.end() && !label->second.empty())
        isPhysicsLayer_ = label->second.compare(0, 7, "physics") == 0;
}

void SVGParser::endElement(const char* name) {
    transformAttribs_.clear();
    physicsAttribs_.clear();
    gameAttribs_.clear();
    if (std::strcmp(name, "g") == 0)
        popTransformMatrix();
}

void SVGParser::textHandler(const char*, int) {}

void SVGParser::parseAttribs(const Attributes& attribs) {
    const auto value = [&](const char* key) {
        const auto it = attribs.find(key);
        return it == attribs.end() ? std::string() : it->second;
    };
    transformAttribs_ = value("transform");
    physicsAttribs_ = value("physics");
    gameAttribs_ = value("game_data");
}

void SVGParser::pushTransformMatrix() {
    // With 32 entries, groups at depth 1 to 31 get an entry of their own; the 32nd is only
    // counted.
    if (stackTop_ + 1 >= kTransformStackSize) {
        // Deeper groups share the deepest transform; their ends are counted off
        // before the stack is popped, so it stays balanced.
        if (!reportedDeepNesting_) {
            engine::log(
                "SVGParser: groups nested deeper than %d levels; their transforms are "
                "ignored",
                kTransformStackSize - 1);
            reportedDeepNesting_ = true;
        }
        ++groupsBeyondStack_;
        return;
    }
    transformStack_[stackTop_ + 1] =
        transformStack_[stackTop_] * parseTransformAttribs(transformAttribs_);
    ++stackTop_;
}

// Undoes pushTransformMatrix in reverse order: for 33 nested groups, the two innermost ends lower
// the counter and the other 31 lower stackTop_.
void SVGParser::popTransformMatrix() {
    if (groupsBeyondStack_ > 0)
        --groupsBeyondStack_;
    else if (stackTop_ > 0)
        --stackTop_;
}

engine::AffineTransform SVGParser::elementTransform() const {
    return transformStack_[stackTop_] * parseTransformAttribs(transformAttribs_);
}

// At height 600 and 32 pixels per metre, (64, 536) becomes (2, 2).
b2Vec2 SVGParser::convertToLocal(b2Vec2 p) const {
    const float h = worldSize_.height;
    return {p.x / settings_.ptmRatio, (h - p.y) / settings_.ptmRatio};
}

// The height cancels out, as a relative point only needs its y turned over: at height 600 and 32
// pixels per metre, (64, 64) becomes (2, -2).
b2Vec2 SVGParser::convertPoint(b2Vec2 p) const {
    const float h = worldSize_.height;
    const float flipped = (h - p.y) - h;  // kept in this order: single-precision rounding shows
    return {p.x / settings_.ptmRatio, flipped / settings_.ptmRatio};
}

void SVGParser::split(const std::string& text, const char* delimiter,
                      std::vector<std::string>& out) {
    const std::size_t step = std::strlen(delimiter);
    // An empty delimiter would match at start again and again, and the loop below would not end.
    if (step == 0) {
        out.push_back(text);
        return;
    }
    std::size_t start = 0;
    for (std::size_t at = text.find(delimiter); at != std::string::npos;
         at = text.find(delimiter, start)) {
        out.push_back(text.substr(start, at - start));
        start = at + step;
    }
    // The rest is added even when empty, so out gains at least one piece. "1,,2" gives "1", "" and
    // "2".
    out.push_back(text.substr(start));
}
