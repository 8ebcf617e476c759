#pragma once

// Level drawings the benchmarks read and drive over, made here so their size
// is plain from the code: an outline of very short edges under the vehicle,
// and a drawing traced from a picture.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

namespace bench_levels {

inline std::string physicsLayer(const std::string& paths) {
    return R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:inkscape="http://www.inkscape.org/namespaces/inkscape" width="1600" height="320"><g inkscape:label="physics">)" +
           paths + "</g></svg>";
}

inline void appendPoint(std::string& d, double x, double y) {
    char text[48];
    std::snprintf(text, sizeof text, " %.3f,%.3f", x, y);
    d += text;
}

inline void appendCurve(std::string& d, const double (&points)[6]) {
    d += " C";
    for (int i = 0; i < 6; i += 2)
        appendPoint(d, points[i], points[i + 1]);
}

/// Top of the game's own ground strip, in document pixels.
inline constexpr double kGroundTop = 234;

/// One path of 20,000 curves, each 3 pixels long, zigzagging up and down
/// 3 pixels over the ground from the vehicle's start on: 280,000 edges of a
/// fifth of a pixel, hundreds of them under every wheel.
inline std::string denseOutline() {
    constexpr int kCurves = 20000;
    constexpr double kAdvance = 0.2, kHeight = 3;
    std::string d = "M";
    appendPoint(d, 0, kGroundTop);
    double x = 0;
    for (int i = 0; i < kCurves; ++i) {
        const double from = i % 2 ? kGroundTop - kHeight : kGroundTop;
        const double to = i % 2 ? kGroundTop : kGroundTop - kHeight;
        const double curve[6] = {x + kAdvance * 0.1, from + (to - from) / 3,
                                 x + kAdvance * 0.9, from + 2 * (to - from) / 3,
                                 x + kAdvance,       to};
        appendCurve(d, curve);
        x += kAdvance;
    }
    d += " L";
    appendPoint(d, x, kGroundTop + 60);
    d += " L";
    appendPoint(d, 0, kGroundTop + 60);
    d += " Z";
    return physicsLayer(R"(<path id="dense" d=")" + d + R"("/>)");
}

/// A picture traced into 27,000 closed outlines scattered over the sky above
/// 16,000 pixels of the course, as a tracer leaves them: mostly specks of a
/// few pixels with straight sides, and one in fourteen a shape of two to four
/// curves up to 24 pixels across: about 228,000 edges once the points closer
/// than Box2D's slop are merged.
inline std::string tracedDrawing() {
    constexpr int kPaths = 27000;
    constexpr double kSpecks = 0.93;
    constexpr double kWidth = 16000, kSkyHeight = 140;
    constexpr double kSpeckRadius = 3, kShapeRadius = 24;
    std::uint64_t state = 0x9E3779B97F4A7C15ull;
    const auto next = [&state] {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<double>(state >> 11) / static_cast<double>(1ull << 53);
    };
    std::string paths;
    for (int p = 0; p < kPaths; ++p) {
        const double cx = next() * kWidth, cy = next() * kSkyHeight;
        std::string d = "M";
        if (next() < kSpecks) {
            const int corners = 4 + static_cast<int>(next() * 5);
            const double r = 0.5 + (kSpeckRadius - 0.5) * next();
            for (int i = 0; i < corners; ++i) {
                const double a = 2 * M_PI * i / corners, rr = r * (1 + 0.3 * (next() - 0.5));
                if (i > 0)
                    d += " L";
                appendPoint(d, cx + rr * std::cos(a), cy + rr * std::sin(a));
            }
        } else {
            const double u = next();
            const double r = 2 + (kShapeRadius - 2) * u * u;
            const int curves = 2 + static_cast<int>(next() * 3);
            const double step = 2 * M_PI / curves;
            // Control points that make each curve a fair arc.
            const double k = 4.0 / 3.0 * std::tan(step / 4);
            appendPoint(d, cx + r, cy);
            for (int c = 0; c < curves; ++c) {
                const double a0 = c * step, a1 = (c + 1) * step;
                const double rr = r * (1 + 0.3 * (next() - 0.5));
                const double end = c + 1 == curves ? r : rr;
                const double curve[6] = {cx + r * (std::cos(a0) - k * std::sin(a0)),
                                         cy + r * (std::sin(a0) + k * std::cos(a0)),
                                         cx + rr * (std::cos(a1) + k * std::sin(a1)),
                                         cy + rr * (std::sin(a1) - k * std::cos(a1)),
                                         cx + end * std::cos(a1),
                                         cy + end * std::sin(a1)};
                appendCurve(d, curve);
            }
        }
        d += " Z";
        paths += "<path d=\"" + d + "\"/>";
    }
    return physicsLayer(paths);
}

}  // namespace bench_levels
