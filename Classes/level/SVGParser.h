#pragma once

// Reads the static part of a level, drawn in Inkscape, into Box2D bodies.
// Only "path" and "rect" elements inside a layer whose label starts with
// "physics" make bodies. The element readers live in SVGParserGeometry.cpp,
// the "physics" attribute in SVGParserPhysics.cpp.

#include <box2d/box2d.h>

#include <array>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/resources/SAXParser.h"
#include "level/SVGParserSettings.h"

class SVGParser : public engine::Ref, public engine::SAXDelegator {
  public:
    /// Receives every body whose element carries a non-empty "game_data", with
    /// a copy of that text; the body is in the world with its fixtures and type.
    using BodyCallback = std::function<void(b2Body*, std::string)>;
    /// One element's attributes by qualified name ("inkscape:label"); when a
    /// name is repeated the first occurrence wins.
    using Attributes = std::map<std::string, std::string, std::less<>>;

    /// Largest level file read, in bytes; a path of this size reads in under a second.
    static constexpr std::size_t kMaxFileSize = 8u << 20;

    /// Reads the level file at fullPath (as given, no lookup) into bytes; false,
    /// with the reason in problem, when it cannot be read or exceeds kMaxFileSize.
    static bool readSVGFile(const std::string& fullPath, std::string& bytes, std::string& problem);

    /// Edges shorter than this (pixels) in a row are drawn again with fewer
    /// edges: each is a fixture, and Box2D's pair search under a body slows
    /// with the square of the fixtures there.
    static constexpr float kShortEdgePixels = 0.5f;
    /// How far (pixels) a point left out of such a row may lie from its new edge.
    static constexpr float kSimplifyTolerancePixels = 0.1f;
    /// Most short edges one new edge stands for, which bounds the work per point.
    static constexpr std::size_t kMaxEdgesSimplified = 16;

    /// Entries of the transform stack; groups nest at most one fewer deep.
    static constexpr int kTransformStackSize = 32;

    /// Reads the level file (looked up like any asset) into world and returns
    /// the reader, autoreleased. A file that cannot be read yields no bodies.
    static SVGParser* parserWithSVGFilename(const std::string& filename, b2World* world,
                                            const SVGParserSettings& settings,
                                            BodyCallback callback);

    /// The same, calling method on target for each body with game data.
    template <class Target>
    static SVGParser* parserWithSVGFilename(const std::string& filename, b2World* world,
                                            const SVGParserSettings& settings, Target* target,
                                            void (Target::*method)(b2Body*, std::string)) {
        return parserWithSVGFilename(
            filename, world, settings,
            [target, method](b2Body* body, std::string data) { (target->*method)(body, data); });
    }

    /// A reader for world (not owned) with a copy of settings; callback may be empty.
    SVGParser(b2World* world, const SVGParserSettings& settings, BodyCallback callback = {});

    /// Resolves filename through the engine's file lookup and parses it.
    bool initWithSVGFilename(const std::string& filename);
    /// Parses the file at fullPath; false, logged, when it cannot be read or is
    /// not well-formed XML (bodies made before the fault stay in the world).
    bool parseSVGFile(const std::string& fullPath);
    /// Parses a document held in memory, like parseSVGFile; origin names it in
    /// the XML error line.
    bool parseSVGText(std::string_view document, std::string_view origin = "SVG text");

    void startElement(const char* name, const char** atts) override;
    void endElement(const char* name) override;
    /// Character data carries nothing the reader needs.
    void textHandler(const char* text, int len) override;

    /// Takes the element's "transform", "physics" and "game_data" ("" when absent).
    void parseAttribs(const Attributes& attribs);
    /// A body of edges along the path data "d", or a circle for an Inkscape arc.
    /// Null when the body's position or angle is not usable (logged).
    b2Body* parsePath(const Attributes& attribs);
    /// A body at the rectangle's top-left corner holding the box.
    b2Body* parseRect(const Attributes& attribs);
    /// A body at the arc's centre holding one circle.
    b2Body* parseEllipse(const Attributes& attribs);
    /// Applies the element's "physics" to def, creates the fixture on body (when
    /// def has a shape) and sets the body's type and fixed rotation.
    void applyPhysicsPropertiesInFixture(b2FixtureDef& def, b2Body* body);

    /// The first transform of an SVG "transform" text; only translate and
    /// matrix are read, every other kind is the identity.
    static engine::AffineTransform parseTransformAttribs(const std::string& transform);
    /// args: the numbers inside "translate(…)"; one number means ty = 0.
    static engine::AffineTransform parseTranslate(const std::string& args);
    /// args: the numbers inside "matrix(…)"; fewer than six is the identity (logged).
    static engine::AffineTransform parseMatrix(const std::string& args);
    /// Line feeds, tabs and carriage returns become spaces, then spaces commas.
    static std::string& normalizePath(std::string& path);
    /// count points on the cubic curve p0…p3 at t = i / (count − 1), by forward
    /// differencing in single precision; count 1 gives p0 alone.
    static std::vector<b2Vec2> calculate_bezier(b2Vec2 p0, b2Vec2 p1, b2Vec2 p2, b2Vec2 p3,
                                                unsigned int count);
    /// Appends to out the pieces of text between delimiters, empty ones included.
    static void split(const std::string& text, const char* delimiter,
                      std::vector<std::string>& out);

    /// A document point (pixels, y down) as a world point (metres, y up).
    b2Vec2 convertToLocal(b2Vec2 documentPoint) const;
    /// A point relative to a body origin (pixels, y down) in metres, y up.
    b2Vec2 convertPoint(b2Vec2 relativePoint) const;

    /// Width and height of the document in pixels, from the root element.
    engine::Size worldSize() const { return worldSize_; }
    bool isPhysicsLayer() const { return isPhysicsLayer_; }
    /// Index of the transform in force (0: none).
    int stackTop() const { return stackTop_; }
    /// What a path's outline lost to short edges.
    struct ShortEdges {
        const b2Body* body = nullptr;
        /// Points closer than Box2D's linear slop, merged into the next.
        int merged = 0;
        /// Points left out of rows of edges shorter than kShortEdgePixels.
        int simplified = 0;
    };
    /// The paths that lost points to short edges, in document order.
    const std::vector<ShortEdges>& shortEdges() const { return shortEdges_; }
    /// The transform of the enclosing groups.
    const engine::AffineTransform& currentTransform() const { return transformStack_[stackTop_]; }
    /// The digest (levelDigestOf) of the bytes the last parseSVGFile read:
    /// the level the bodies were made from, even if the file changes later.
    /// "" when none were read.
    const std::string& fileDigest() const { return fileDigest_; }

    /// The element's "physics" read once: what every fixture made from it gets.
    struct ElementPhysics {
        float restitution, friction, density;
        bool sensor = false;
        bool fixedRotation = false;
        b2BodyType type = b2_staticBody;
    };

  private:
    ElementPhysics elementPhysics() const;
    static void createFixture(b2FixtureDef& def, b2Body* body, const ElementPhysics& p);
    static void setBodyType(b2Body* body, const ElementPhysics& p);
    void resetDocument();
    void pushTransformMatrix();
    void popTransformMatrix();
    void readLayerLabel(const Attributes& attribs);
    b2Body* makeElementBody(std::string_view element, const Attributes& attribs);

    engine::AffineTransform elementTransform() const;
    /// A body at origin of the element's own space, turned as the element is.
    b2Body* createBody(const engine::AffineTransform& t, engine::Vec2 origin,
                       const Attributes& attribs);
    /// The physics properties read so far onto body, with shape as its fixture
    /// (none when null).
    void addFixture(b2Body* body, const b2Shape* shape);
    // The path being read: its body, element and what its edges have come to.
    struct PathOutline {
        b2Body* body;
        const Attributes* attribs;
        ElementPhysics physics;
        int edges = 0;
        int merged = 0;
        int simplified = 0;
    };
    void readPathCommands(b2Body* body, const Attributes& attribs);
    void addOutlineEdges(PathOutline& path);
    /// Simplifies the rows of short edges of outline_[0..last]; returns the new last.
    std::size_t simplifyShortEdges(std::size_t last, PathOutline& path);
    /// Whether every point between outline_[from] and outline_[to] lies within
    /// tolerance (metres) of the edge between them.
    bool followsEdge(std::size_t from, std::size_t to, float tolerance) const;
    bool addEdge(const PathOutline& path, b2Vec2 from, b2Vec2 to);

    char pathNextCommand();
    float pathNextFloat();
    b2Vec2 pathNextPoint();
    void pathSkipUntilNextCommand();

    b2World* world_;
    SVGParserSettings settings_;
    BodyCallback callback_;
    std::array<engine::AffineTransform, kTransformStackSize> transformStack_{};
    int stackTop_ = 0;
    int groupsBeyondStack_ = 0;  // nested groups whose transform found no room
    bool reportedDeepNesting_ = false;
    engine::Size worldSize_;
    bool isPhysicsLayer_ = false;
    std::string transformAttribs_;
    std::string physicsAttribs_;
    std::string gameAttribs_;
    std::string pathString_;
    std::size_t pathIndex_ = 0;
    char lastCommand_ = 0;
    std::vector<b2Vec2> outline_;  // the subpath being read, in metres
    std::vector<ShortEdges> shortEdges_;
    std::string fileDigest_;
};
