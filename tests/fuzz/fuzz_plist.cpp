// Any bytes given to the plist reader: no crash, no sanitizer report, every
// conversion finite, and whatever is read writes back and reads back equal.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/resources/PlistGeometry.h"
#include "engine/resources/PlistReader.h"

namespace {

using engine::Value;

bool finite(engine::Rect r) {
    return std::isfinite(r.origin.x) && std::isfinite(r.origin.y) && std::isfinite(r.size.width) &&
           std::isfinite(r.size.height);
}

// Asks a value for each scalar conversion whatever its type is, so a string or a container must
// also yield a finite number. A string is parsed as a point and as a rectangle too.
void walk(const Value& v) {
    if (!std::isfinite(v.asDouble()) || !std::isfinite(v.asFloat()))
        __builtin_trap();
    (void)v.asInt();
    (void)v.asBool();
    if (v.isString()) {
        const std::string& s = v.asString();
        const engine::Vec2 p = engine::pointFromString(s);
        if (!finite(engine::rectFromString(s)) || !std::isfinite(p.x) || !std::isfinite(p.y)) {
            __builtin_trap();
        }
    }
    for (const Value& e : v.asArray())
        walk(e);
    for (const auto& [key, e] : v.asDict()) {
        // Lookup by key has to return the very element the iteration yields, hence the comparison
        // of addresses: an equal copy would not pass.
        if (&v[key] != &e)
            __builtin_trap();
        walk(e);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Value v = engine::parsePlist(reinterpret_cast<const char*>(data), size, "fuzz");
    if (v.isNull())
        return 0;
    walk(v);
    std::string xml;
    if (!engine::plistToXml(v, xml))
        __builtin_trap();
    // Serialising must lose nothing: the second parse is compared with the first value as a whole,
    // not with the input bytes, whose layout may differ.
    if (!(engine::parsePlist(xml.data(), xml.size(), "fuzz rewrite") == v))
        __builtin_trap();
    return 0;
}
