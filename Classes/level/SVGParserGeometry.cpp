// The element readers of the level reader: transforms, path data, rectangles
// and Inkscape arcs, each made into one body.

#include <cctype>
#include <cmath>

#include "engine/base/Log.h"
#include "level/SVGNumbers.h"
#include "level/SVGParser.h"
#include "level/ShapeCheck.h"

namespace {

const std::string& attribute(const SVGParser::Attributes& attribs, const char* name) {
    static const std::string empty;
    const auto it = attribs.find(name);
    return it == attribs.end() ? empty : it->second;
}

float number(const SVGParser::Attributes& attribs, const char* name) {
    return readDouble(attribute(attribs, name));
}

// For log lines: which element a message is about.
const char* elementId(const SVGParser::Attributes& attribs) {
    const std::string& id = attribute(attribs, "id");
    return id.empty() ? "(no id)" : id.c_str();
}

bool startsWith(const std::string& text, const char* prefix, std::size_t length) {
    return text.compare(0, length, prefix) == 0;
}

// The inside of "keyword(…)": after the keyword and its parenthesis, without the
// last character.
std::string parenthesised(const std::string& text, std::size_t skip) {
    if (text.size() <= skip)
        return {};
    return text.substr(skip, text.size() - skip - 1);
}

bool isCommandLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

// The 10 and 7 are the lengths of "translate(" and "matrix(". A second transform trails behind the
// first one's last number, where reading stops at the parenthesis: "translate(1,2) scale(3)"
// leaves "1,2) scale(3", read as 1 and 2.
engine::AffineTransform SVGParser::parseTransformAttribs(const std::string& transform) {
    if (startsWith(transform, "translate", 9))
        return parseTranslate(parenthesised(transform, 10));
    if (startsWith(transform, "scale", 5) || startsWith(transform, "rotate", 6))
        return engine::AffineTransform::identity();
    if (startsWith(transform, "matrix", 6))
        return parseMatrix(parenthesised(transform, 7));
    return engine::AffineTransform::identity();  // skewX, skewY and anything else
}

engine::AffineTransform SVGParser::parseTranslate(const std::string& args) {
    std::vector<std::string> pieces;
    split(args, ",", pieces);
    // split gives at least one piece, so empty args read as 0 and give no shift.
    const float tx = readDouble(pieces[0]);
    const float ty = pieces.size() > 1 ? readDouble(pieces[1]) : 0.0f;
    return engine::AffineTransform::translation(tx, ty);
}

engine::AffineTransform SVGParser::parseMatrix(const std::string& args) {
    std::vector<std::string> pieces;
    split(args, ",", pieces);
    if (pieces.size() < 6) {
        engine::log("SVGParser: matrix(%s) needs six comma-separated numbers; using the identity",
                    args.c_str());
        return engine::AffineTransform::identity();
    }
    return {readDouble(pieces[0]), readDouble(pieces[1]), readDouble(pieces[2]),
            readDouble(pieces[3]), readDouble(pieces[4]), readDouble(pieces[5])};
}

// Gives the path readers a single separator to look for: "M 10,20 L 30,40" becomes
// "M,10,20,L,30,40".
std::string& SVGParser::normalizePath(std::string& path) {
    for (char& c : path) {
        if (c == '\n' || c == '\t' || c == '\r' || c == ' ')
            c = ',';
    }
    return path;
}

// Adds up differences instead of evaluating the cubic at each step. With x values 0, 0, 0, 8 and
// count 3, t is 0.5 and a is 8, so d1 starts at 1 while d2 and d3 are 6; the points come out as 0,
// 1 and 8. The end is reached by adding, so it can differ from p3 by rounding.
std::vector<b2Vec2> SVGParser::calculate_bezier(b2Vec2 p0, b2Vec2 p1, b2Vec2 p2, b2Vec2 p3,
                                                unsigned int count) {
    std::vector<b2Vec2> out;
    if (count == 0)
        return out;
    out.reserve(count);
    const float t = count > 1 ? 1.0f / static_cast<float>(count - 1) : 0.0f;
    const float t2 = t * t, t3 = t2 * t;
    // Polynomial coefficients of B(t) = a·t³ + b·t² + c·t + p0.
    const b2Vec2 c = 3.0f * (p1 - p0);
    const b2Vec2 b = 3.0f * (p2 - p1) - c;
    const b2Vec2 a = p3 - p0 - c - b;
    b2Vec2 point = p0;
    b2Vec2 d1 = t3 * a + t2 * b + t * c;
    b2Vec2 d2 = 6.0f * t3 * a + 2.0f * t2 * b;
    const b2Vec2 d3 = 6.0f * t3 * a;
    for (unsigned int i = 0; i < count; ++i) {
        out.push_back(point);
        // The order matters: each difference is added to the one above before it is itself
        // advanced.
        point += d1;
        d1 += d2;
        d2 += d3;
    }
    return out;
}

b2Body* SVGParser::createBody(const engine::AffineTransform& t, engine::Vec2 origin,
                              const Attributes& attribs) {
    const engine::Vec2 documentOrigin = t.apply(origin);
    // This is the SVG angle with its sign turned, because the y axis flips: matrix(0,1,-1,0,0,0),
    // a quarter turn clockwise on screen, gives -π/2, which is clockwise in Box2D too.
    const float angle = std::atan2(t.c, t.a);
    const b2Vec2 position = convertToLocal({documentOrigin.x, documentOrigin.y});
    // Box2D does not create bodies while the world is stepping, for instance from a contact
    // callback.
    if (!world_ || world_->IsLocked())
        return nullptr;
    if (!isUsablePoint(position) || !std::isfinite(angle)) {
        engine::log(
            "SVGParser: element %s lies outside the usable range (position %g, %g, "
            "angle %g); no body",
            elementId(attribs), static_cast<double>(position.x), static_cast<double>(position.y),
            static_cast<double>(angle));
        return nullptr;
    }
    b2BodyDef def;
    def.position = position;
    def.angle = angle;
    return world_->CreateBody(&def);
}

b2Body* SVGParser::parsePath(const Attributes& attribs) {
    if (attribute(attribs, "sodipodi:type") == "arc")
        return parseEllipse(attribs);
    pathString_ = attribute(attribs, "d");
    normalizePath(pathString_);
    // The body stands at the element's own origin and carries its rotation, so the path points can
    // be read relative to it. When no body is made, the path data is not read.
    b2Body* body = createBody(elementTransform(), {0, 0}, attribs);
    if (body)
        readPathCommands(body, attribs);
    return body;
}

void SVGParser::readPathCommands(b2Body* body, const Attributes& attribs) {
    pathIndex_ = 0;
    lastCommand_ = 0;
    PathOutline path{body, &attribs, elementPhysics()};
    b2Vec2 start(0, 0);
    outline_.assign(1, start);
    for (char command = pathNextCommand(); command != 0; command = pathNextCommand()) {
        switch (command) {
            case 'M':
                addOutlineEdges(path);
                start = pathNextPoint();
                outline_.assign(1, start);
                break;
            case 'L':
                outline_.push_back(pathNextPoint());
                break;
            case 'C': {
                const b2Vec2 c1 = pathNextPoint(), c2 = pathNextPoint(), end = pathNextPoint();
                const auto samples =
                    calculate_bezier(outline_.back(), c1, c2, end, settings_.curveSamples);
                // The first sample is the current point itself.
                if (samples.size() > 1)
                    outline_.insert(outline_.end(), samples.begin() + 1, samples.end());
                break;
            }
            case 'Z':
            case 'z':
                outline_.push_back(start);
                addOutlineEdges(path);
                outline_.assign(1, start);
                // Numbers after a close would repeat it without moving on.
                pathSkipUntilNextCommand();
                break;
            case 'c':
            case 'l':
            case 'm':
                engine::log("SVGParser: command '%c' not supported yet", command);
                pathSkipUntilNextCommand();
                break;
            case 'A':
            case 'a':
                engine::log("SVGParser: 'a' command is not supported. Treating it as a line");
                pathSkipUntilNextCommand();
                break;
            default:
                pathSkipUntilNextCommand();
                break;
        }
    }
    addOutlineEdges(path);
    if (path.merged > 0)
        engine::log("SVGParser: path %s: %d edges shorter than %g m merged into the next",
                    elementId(attribs), path.merged, static_cast<double>(b2_linearSlop));
    if (path.simplified > 0)
        engine::log(
            "SVGParser: path %s: %d edges shorter than %g m simplified away, the outline "
            "kept within %g m",
            elementId(attribs), path.simplified,
            static_cast<double>(kShortEdgePixels / settings_.ptmRatio),
            static_cast<double>(kSimplifyTolerancePixels / settings_.ptmRatio));
    if (path.merged > 0 || path.simplified > 0)
        shortEdges_.push_back({body, path.merged, path.simplified});
    if (path.edges > 0)
        setBodyType(body, path.physics);
}

namespace {

bool closerThanSlop(const b2Vec2& a, const b2Vec2& b) {
    return b2DistanceSquared(a, b) < b2_linearSlop * b2_linearSlop;
}

}  // namespace

void SVGParser::addOutlineEdges(PathOutline& path) {
    // A point too close to the last one kept merges into the next, so the
    // outline stays joined and both its ends stay where they were drawn.
    std::size_t kept = 0;
    bool lastMerged = false;
    for (std::size_t i = 1; i < outline_.size(); ++i) {
        lastMerged = closerThanSlop(outline_[kept], outline_[i]);
        if (lastMerged)
            ++path.merged;
        else
            outline_[++kept] = outline_[i];
    }
    if (lastMerged) {
        const b2Vec2 last = outline_.back();
        for (; kept > 0 && closerThanSlop(outline_[kept - 1], last); --kept)
            ++path.merged;
        if (kept > 0)
            outline_[kept] = last;
    }
    kept = simplifyShortEdges(kept, path);
    for (std::size_t i = 0; i < kept; ++i)
        path.edges += addEdge(path, outline_[i], outline_[i + 1]);
    outline_.clear();
}

std::size_t SVGParser::simplifyShortEdges(std::size_t last, PathOutline& path) {
    const float shortEdge = kShortEdgePixels / settings_.ptmRatio;
    const float tolerance = kSimplifyTolerancePixels / settings_.ptmRatio;
    // From each point kept, the farthest point along a row of short edges
    // whose edge from it leaves out only points close to it; the new edge is
    // never shorter than the slop, like every other.
    std::size_t kept = 0;
    for (std::size_t from = 0; from < last;) {
        std::size_t to = from + 1;
        for (std::size_t next = from + 1; next <= last && next - from <= kMaxEdgesSimplified;
             ++next) {
            const bool isShort =
                b2DistanceSquared(outline_[next - 1], outline_[next]) < shortEdge * shortEdge;
            if (!isShort || !followsEdge(from, next, tolerance))
                break;
            if (!closerThanSlop(outline_[from], outline_[next]))
                to = next;
        }
        path.simplified += static_cast<int>(to - from - 1);
        outline_[++kept] = outline_[to];
        from = to;
    }
    return kept;
}

bool SVGParser::followsEdge(std::size_t from, std::size_t to, float tolerance) const {
    const b2Vec2 a = outline_[from], ab = outline_[to] - a;
    const float lengthSq = ab.LengthSquared();
    for (std::size_t i = from + 1; i < to; ++i) {
        const b2Vec2 ap = outline_[i] - a;
        // The nearest point of the edge: its start when the edge has no length.
        const float t = lengthSq > 0 ? b2Clamp(b2Dot(ap, ab) / lengthSq, 0.0f, 1.0f) : 0.0f;
        if (b2DistanceSquared(ap, t * ab) > tolerance * tolerance)
            return false;
    }
    return true;
}

bool SVGParser::addEdge(const PathOutline& path, b2Vec2 from, b2Vec2 to) {
    if (!isUsablePoint(from) || !isUsablePoint(to)) {
        engine::log("SVGParser: path %s has an edge outside the usable range; edge left out",
                    elementId(*path.attribs));
        return false;
    }
    // Box2D clones the shape when it makes a fixture, so a local one is enough. A two-sided edge
    // collides from both sides, whichever way the path was drawn.
    b2EdgeShape edge;
    edge.SetTwoSided(from, to);
    b2FixtureDef def;
    def.shape = &edge;
    createFixture(def, path.body, path.physics);
    return true;
}

// A digit or minus sign where a command could stand repeats the last command, so "L,1,2,3,4" gives
// two lines. A letter is stepped over together with its separator, hence the 2. Returning 0 ends
// the loop in readPathCommands, also for a text that begins with a number, as lastCommand_ is
// still 0.
char SVGParser::pathNextCommand() {
    if (pathIndex_ >= pathString_.size())
        return 0;
    const char c = pathString_[pathIndex_];
    if ((c >= '0' && c <= '9') || c == '-')
        return lastCommand_;
    pathIndex_ += 2;
    lastCommand_ = c;
    return c;
}

// Reads up to the next comma and moves past it. At the end of the text it gives 0, so a point cut
// short is filled up with zeros.
float SVGParser::pathNextFloat() {
    if (pathIndex_ >= pathString_.size())
        return 0;
    const std::size_t comma = pathString_.find(',', pathIndex_);
    const std::size_t end = comma == std::string::npos ? pathString_.size() : comma;
    const float v =
        readStreamFloat(std::string_view(pathString_).substr(pathIndex_, end - pathIndex_));
    pathIndex_ = comma == std::string::npos ? pathString_.size() : comma + 1;
    return v;
}

b2Vec2 SVGParser::pathNextPoint() {
    const float x = pathNextFloat();
    const float y = pathNextFloat();
    return convertPoint({x, y});
}

void SVGParser::pathSkipUntilNextCommand() {
    // Stops on the letter itself, so that pathNextCommand takes it as the next command.
    while (pathIndex_ < pathString_.size() && !isCommandLetter(pathString_[pathIndex_]))
        ++pathIndex_;
}

void SVGParser::addFixture(b2Body* body, const b2Shape* shape) {
    b2FixtureDef def;
    def.shape = shape;
    applyPhysicsPropertiesInFixture(def, body);
}

b2Body* SVGParser::parseRect(const Attributes& attribs) {
    const float width = number(attribs, "width"), height = number(attribs, "height");
    const float x = number(attribs, "x"), y = number(attribs, "y");
    b2Body* body = createBody(elementTransform(), {x, y}, attribs);
    if (!body)
        return nullptr;
    const float w = width / settings_.ptmRatio, h = height / settings_.ptmRatio;
    // The body is at the top-left corner and y points up, so the box hangs below it,
    // counter-clockwise: 64 by 32 pixels at 32 pixels per metre spans (0, -1) to (2, 0).
    const b2Vec2 box[4] = {{0, -h}, {w, -h}, {w, 0}, {0, 0}};
    b2PolygonShape shape;
    const bool usable = setPolygonShape(shape, box, 4);
    if (!usable)
        engine::log("SVGParser: rect %s of %g x %g pixels has no usable area; no fixture",
                    elementId(attribs), static_cast<double>(width), static_cast<double>(height));
    // Called even without a usable shape, so that the body still gets its type and fixed rotation.
    addFixture(body, usable ? &shape : nullptr);
    return body;
}

b2Body* SVGParser::parseEllipse(const Attributes& attribs) {
    const float cx = number(attribs, "sodipodi:cx"), cy = number(attribs, "sodipodi:cy");
    const float rx = number(attribs, "sodipodi:rx"), ry = number(attribs, "sodipodi:ry");
    const engine::AffineTransform t = elementTransform();
    b2Body* body = createBody(t, {cx, cy}, attribs);
    if (!body)
        return nullptr;
    // Each radius scaled by the length of its column: right under rotation and mirroring too.
    const float scaleX = std::hypot(t.a, t.b), scaleY = std::hypot(t.c, t.d);
    // Box2D has no ellipse shape, so the two scaled radii are averaged: 16 and 48 pixels,
    // unscaled, at 32 pixels per metre give a circle of radius 1 metre.
    const float radius = (rx * scaleX + ry * scaleY) * 0.5f / settings_.ptmRatio;
    b2CircleShape circle;
    circle.m_radius = radius;
    const bool usable = isUsableCircle(circle.m_p, radius);
    if (!usable)
        engine::log("SVGParser: arc %s has radius %g metres; no fixture", elementId(attribs),
                    static_cast<double>(radius));
    addFixture(body, usable ? &circle : nullptr);
    return body;
}
