// Any bytes as a shape plist: loading never aborts, and every shape it keeps
// goes onto static and dynamic bodies that then step cleanly.

#include <cstddef>
#include <cstdint>

#include "engine/base/Log.h"
#include "engine/resources/PlistReader.h"
#include "level/GB2ShapeCache-x.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    GB2ShapeCache& cache = *GB2ShapeCache::sharedGB2ShapeCache();
    cache.reset();
    const engine::Value plist =
        engine::parsePlist(reinterpret_cast<const char*>(data), size, "fuzz");
    cache.addShapesWithDictionary(plist, "fuzz");
    b2World world({0, -10});
    for (const auto& [name, body] : plist["bodies"].asDict()) {
        for (b2BodyType type : {b2_staticBody, b2_dynamicBody}) {
            b2BodyDef def;
            def.type = type;
            cache.addFixturesToBody(world.CreateBody(&def), name);
        }
        (void)cache.anchorPointForShape(name);
    }
    for (int i = 0; i < 3; ++i)
        world.Step(1.0f / 60, 9, 1);
    cache.reset();
    // What a file gets wrong is an error in the log, never a failed soft assertion.
    if (engine::softAssertFailures() != 0)
        __builtin_trap();
    return 0;
}
