// Any bytes as the settings file: loading never crashes; a file that is not
// read is kept aside byte for byte; every integer that was read survives a
// flush and a reload, next to a value written after loading.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "FuzzScratch.h"
#include "engine/resources/PlistReader.h"
#include "engine/resources/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string path = fuzz::emptyScratchFolder("settings") + "/settings.plist";
    fuzz::writeFile(path, bytes);

    engine::Settings& settings = engine::Settings::getInstance();
    settings.reset();
    const bool clean = (settings.setFilePath(path), !std::filesystem::exists(path + ".bad-1"));
    if (!clean && fuzz::readFile(path + ".bad-1") != bytes)
        __builtin_trap();

    const engine::Value parsed = engine::parsePlist(bytes.data(), bytes.size(), "fuzz");
    constexpr int kMarker = 424242;
    settings.setIntegerForKey("fuzz-marker", kMarker);
    if (!settings.flush())
        __builtin_trap();
    settings.reset();
    settings.setFilePath(path);
    if (settings.getIntegerForKey("fuzz-marker") != kMarker)
        __builtin_trap();
    if (!clean)
        return 0;
    for (const auto& [key, value] : parsed.asDict()) {
        const std::int64_t v = value.asInt64();
        if (!value.isInteger() || key == "fuzz-marker" || v != static_cast<int>(v))
            continue;
        if (settings.getIntegerForKey(key, ~static_cast<int>(v)) != v)
            __builtin_trap();
    }
    return 0;
}
