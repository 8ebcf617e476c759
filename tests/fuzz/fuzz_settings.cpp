// Any bytes as the settings file: loading never crashes; a file that is not
// read is kept aside byte for byte; every integer that was read survives a
// flush and a reload, next to a value written after loading.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/resources/PlistReader.h"
#include "engine/resources/Settings.h"

namespace {

const std::string& folder() {
    static const std::string dir = [] {
        char pattern[] = "/tmp/velkaro-fuzz-settings-XXXXXX";
        if (!mkdtemp(pattern))
            std::abort();
        return std::string(pattern);
    }();
    return dir;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    for (const auto& entry : std::filesystem::directory_iterator(folder())) {
        std::filesystem::remove_all(entry.path());
    }
    const std::string path = folder() + "/settings.plist";
    std::ofstream(path, std::ios::binary) << bytes;

    engine::Settings& settings = engine::Settings::getInstance();
    settings.reset();
    const bool clean = (settings.setFilePath(path), !std::filesystem::exists(path + ".bad-1"));
    if (!clean && readFile(path + ".bad-1") != bytes)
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
