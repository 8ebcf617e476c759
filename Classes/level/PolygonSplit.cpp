/*
 * Cuts a simple outline into convex pieces of limited size. The outline is copied to doubles,
 * stripped of redundant points, turned counter-clockwise and checked for self-crossings; only then
 * is it cut into triangles, which are merged back into larger convex pieces. That order matters,
 * since the later steps read a positive cross product as a left turn into the interior. Pieces are
 * lists of indices into the cleaned outline until the end, when they become Box2D points. An
 * outline that cannot be split gives an empty result.
 */
#include "level/PolygonSplit.h"

#include <algorithm>
#include <cmath>

#include "level/PlanePoint.h"

// Ear clipping gives triangles that cover the outline exactly; neighbouring
// pieces are then merged across their shared diagonal while the union stays
// convex and small enough (Hertel and Mehlhorn's rule).

namespace {

using P = plane::Point;
using plane::cross;
using plane::signedArea;

int sign(double v) {
    return (v > 0) - (v < 0);
}

// Tests the bounding box alone, which is enough because callers have already found p to lie on the
// line through a and b.
bool onSegment(const P& a, const P& b, const P& p) {
    return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
           p.y <= std::max(a.y, b.y);
}

// Opposite signs on both segments mean a true crossing. A zero means an end point lies on the
// other segment's line, and then touching counts as meeting too.
bool segmentsMeet(const P& a, const P& b, const P& c, const P& d) {
    const int d1 = sign(cross(c, d, a)), d2 = sign(cross(c, d, b));
    const int d3 = sign(cross(a, b, c)), d4 = sign(cross(a, b, d));
    if (d1 * d2 < 0 && d3 * d4 < 0)
        return true;
    return (d1 == 0 && onSegment(c, d, a)) || (d2 == 0 && onSegment(c, d, b)) ||
           (d3 == 0 && onSegment(a, b, c)) || (d4 == 0 && onSegment(a, b, d));
}

// Repeated points and vertices on a straight run (spikes included) add no area.
void dropRedundantPoints(std::vector<P>& poly) {
    bool changed = true;
    // Each removal restarts the scan, because it gives the neighbours a new angle that may itself
    // be straight. In (0,0), (1,0), (2,0), (2,2), (0,2) the point (1,0) goes and the square
    // remains. An outline lying on one line shrinks to two points, which the caller rejects.
    while (changed && poly.size() >= 3) {
        changed = false;
        for (std::size_t i = 0; i < poly.size(); ++i) {
            const P& prev = poly[(i + poly.size() - 1) % poly.size()];
            const P& next = poly[(i + 1) % poly.size()];
            if (poly[i] == prev || cross(prev, poly[i], next) == 0) {
                poly.erase(poly.begin() + static_cast<std::ptrdiff_t>(i));
                changed = true;
                break;
            }
        }
    }
}

bool isSimple(const std::vector<P>& poly) {
    const std::size_t n = poly.size();
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = i + 1; j < n; ++j) {
            // Neighbouring edges share a corner and would always be reported as meeting; the
            // second test covers the last edge and the first.
            const bool adjacent = j == i + 1 || (i == 0 && j == n - 1);
            if (adjacent)
                continue;
            if (segmentsMeet(poly[i], poly[(i + 1) % n], poly[j], poly[(j + 1) % n]))
                return false;
        }
    }
    return true;
}

// Needs a counter-clockwise triangle. Points on the border count as inside, so an ear is not cut
// where another corner touches it.
bool insideOrOn(const P& a, const P& b, const P& c, const P& p) {
    return cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0;
}

using Piece = std::vector<int>;

// Triangles of a simple counter-clockwise polygon; empty when no ear is found.
std::vector<Piece> triangulate(const std::vector<P>& poly) {
    std::vector<int> left(poly.size());
    for (std::size_t i = 0; i < poly.size(); ++i)
        left[i] = static_cast<int>(i);
    std::vector<Piece> tris;
    // Each pass cuts one ear: the corner b leaves the remaining outline and the diagonal from a to
    // c takes its place. Five corners thus give two ears plus the final three, three triangles in
    // all.
    while (left.size() > 3) {
        bool clipped = false;
        for (std::size_t i = 0; i < left.size() && !clipped; ++i) {
            const int a = left[(i + left.size() - 1) % left.size()], b = left[i],
                      c = left[(i + 1) % left.size()];
            // A reflex or straight corner cannot be an ear.
            if (cross(poly[a], poly[b], poly[c]) <= 0)
                continue;
            bool empty = true;
            for (int k : left) {
                if (k != a && k != b && k != c && insideOrOn(poly[a], poly[b], poly[c], poly[k])) {
                    empty = false;
                    break;
                }
            }
            if (empty) {
                tris.push_back({a, b, c});
                left.erase(left.begin() + static_cast<std::ptrdiff_t>(i));
                clipped = true;
            }
        }
        if (!clipped)
            return {};
    }
    tris.push_back(left);
    return tris;
}

bool isConvex(const std::vector<P>& poly, const Piece& piece) {
    const std::size_t n = piece.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Straight corners pass; only a right turn makes the piece concave.
        if (cross(poly[piece[i]], poly[piece[(i + 1) % n]], poly[piece[(i + 2) % n]]) < 0)
            return false;
    }
    return true;
}

// The union of p and q across a shared edge (u→v in p, v→u in q), if there is one.
bool joinAcrossSharedEdge(const Piece& p, const Piece& q, Piece& out) {
    for (std::size_t i = 0; i < p.size(); ++i) {
        const int u = p[i], v = p[(i + 1) % p.size()];
        for (std::size_t j = 0; j < q.size(); ++j) {
            if (q[j] != v || q[(j + 1) % q.size()] != u)
                continue;
            out.clear();
            for (std::size_t k = 0; k < p.size(); ++k)  // v … u around p
                out.push_back(p[(i + 1 + k) % p.size()]);
            for (std::size_t k = 2; k < q.size(); ++k)  // after u, up to before v around q
                out.push_back(q[(j + k) % q.size()]);
            return true;
        }
    }
    return false;
}

void mergePieces(const std::vector<P>& poly, std::vector<Piece>& pieces, std::size_t maxVertices) {
    Piece joined;
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < pieces.size() && !merged; ++i) {
            for (std::size_t j = i + 1; j < pieces.size() && !merged; ++j) {
                // The union loses the two shared corners counted twice, so two triangles make 3 +
                // 3 - 2 = 4 corners. The join must run before the convexity test, which reads the
                // outline it fills in.
                if (pieces[i].size() + pieces[j].size() - 2 > maxVertices ||
                    !joinAcrossSharedEdge(pieces[i], pieces[j], joined) ||
                    !isConvex(poly, joined)) {
                    continue;
                }
                pieces[i] = joined;
                pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(j));
                // Ends both scans so that they start afresh on the changed list; each merge
                // removes one piece, so the outer loop must end.
                merged = true;
            }
        }
    }
}

}  // namespace

// The sign is kept: a unit square given clockwise yields -1. An empty polygon yields 0.
double polygonArea(const std::vector<b2Vec2>& polygon) {
    std::vector<P> pts;
    pts.reserve(polygon.size());
    for (const b2Vec2& v : polygon)
        pts.push_back({v.x, v.y});
    return signedArea(pts);
}

std::vector<std::vector<b2Vec2>> splitIntoConvexPieces(const std::vector<b2Vec2>& outline,
                                                       int maxVertices) {
    std::vector<P> poly;
    for (const b2Vec2& v : outline) {
        // One infinite or NaN coordinate rejects the whole outline, as comparisons on the
        // resulting cross products would mean nothing.
        if (!std::isfinite(v.x) || !std::isfinite(v.y))
            return {};
        poly.push_back({v.x, v.y});
    }
    dropRedundantPoints(poly);
    if (poly.size() < 3 || maxVertices < 3)
        return {};
    const double area = signedArea(poly);
    if (area == 0 || !std::isfinite(area))
        return {};
    if (area < 0)
        std::reverse(poly.begin(), poly.end());
    if (!isSimple(poly))
        return {};
    std::vector<Piece> pieces = triangulate(poly);
    // The cast relies on the earlier check that maxVertices is at least 3; a negative value would
    // turn into a huge limit.
    mergePieces(poly, pieces, static_cast<std::size_t>(maxVertices));
    std::vector<std::vector<b2Vec2>> out;
    for (const Piece& piece : pieces) {
        std::vector<P> pts;
        for (int k : piece)
            pts.push_back(poly[k]);
        if (signedArea(pts) <= 0)  // a sliver left by points in a line
            continue;
        std::vector<b2Vec2>& o = out.emplace_back();
        for (const P& p : pts)
            o.emplace_back(static_cast<float>(p.x), static_cast<float>(p.y));
    }
    return out;
}
