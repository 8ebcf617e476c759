// Any bytes as a level file: reading never aborts (Box2D asserts abort), and
// the world it yields steps cleanly.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/base/Log.h"
#include "level/SVGParser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    b2World world({0, -10});
    world.SetAllowSleeping(true);
    int callbacks = 0;
    SVGParser parser(&world, {}, [&](b2Body* body, std::string) {
        if (!body)
            __builtin_trap();
        ++callbacks;
    });
    const bool whole =
        parser.parseSVGText(std::string_view(reinterpret_cast<const char*>(data), size));
    // A document read to its end closes every group it opened.
    if (callbacks > world.GetBodyCount() || (whole && parser.stackTop() != 0))
        __builtin_trap();
    for (int i = 0; i < 3; ++i)
        world.Step(1.0f / 60, 9, 1);
    // What a file gets wrong is an error in the log, never a failed soft assertion.
    if (engine::softAssertFailures() != 0)
        __builtin_trap();
    return 0;
}
