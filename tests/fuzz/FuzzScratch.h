#pragma once

// A scratch folder of one fuzzer's own, emptied before each input, for the
// fuzzers that feed their bytes through a file.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fuzz {

/// The folder for name, made on first use and emptied at every call.
inline const std::string& emptyScratchFolder(const char* name) {
    static const std::string dir = [name] {
        std::string pattern = std::string("/tmp/velkaro-fuzz-") + name + "-XXXXXX";
        if (!mkdtemp(pattern.data()))
            std::abort();
        return pattern;
    }();
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        std::filesystem::remove_all(entry.path());
    return dir;
}

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace fuzz
