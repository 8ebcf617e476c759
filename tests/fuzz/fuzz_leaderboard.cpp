// Any bytes as the desktop's leaderboard file: loading never crashes; a file
// that is not read is kept aside byte for byte under a number of its own; a
// score submitted afterwards survives a reload, best scores first.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "FuzzScratch.h"
#include "services/DesktopGameServices.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string path =
        fuzz::emptyScratchFolder("leaderboard") + "/" + DesktopGameServices::kFileName;
    fuzz::writeFile(path, bytes);

    constexpr int kScore = 2'000'000'000;
    {
        DesktopGameServices services(path);
        services.submit(0, kScore, "2024-01-01");
    }
    if (std::filesystem::exists(path + ".bad-1") && fuzz::readFile(path + ".bad-1") != bytes)
        __builtin_trap();
    DesktopGameServices reloaded(path);
    const auto best = reloaded.topScores(0, 1);
    if (best.empty() || best.front().score < kScore)
        __builtin_trap();
    return 0;
}
