// Any bytes as a recorded run, as they are and with their length and checksum
// made to match (so the fields behind them are read too): reading never
// crashes or hangs; what is read is a recording whose pad runs add up to its
// steps and whose texts hold no control character, and writing it again gives
// bytes that read back the same.

#include <cstddef>
#include <cstdint>
#include <string>

#include "replay/RunRecording.h"
#include "vehicles/VehicleSpecs.h"

namespace {

void check(const std::string& bytes) {
    RunRecording r;
    std::string error;
    if (!decodeRecording(bytes, r, error)) {
        if (error.empty())
            __builtin_trap();
        return;
    }
    std::uint64_t steps = 0;
    for (const PadRun& run : r.pad) {
        if (run.steps == 0 || run.buttons > 0x0F)
            __builtin_trap();
        steps += run.steps;
    }
    if (steps != r.steps || !isVehicleNumber(r.vehicle))
        __builtin_trap();
    for (const std::string* text : {&r.gameVersion, &r.levelName, &r.levelDigest, &r.figures.state})
        if (holdsControlCharacter(*text))
            __builtin_trap();
    RunRecording again;
    if (!decodeRecording(encodeRecording(r), again, error) || again.steps != r.steps ||
        again.figures != r.figures || again.seed != r.seed)
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    check(bytes);
    resealRecording(bytes);
    check(bytes);
    return 0;
}
