// Any bytes as the body of a board submission: reading never crashes or
// hangs; a body that is refused says why in one line, and one that is read
// gives a trimmed name of 1 to 16 characters, a key of 32 lower-case hex
// digits and a recording whose base64 encodes back to what was sent.

#include <cstddef>
#include <cstdint>
#include <string>

#include "Request.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string body(reinterpret_cast<const char*>(data), size);
    board::Submission s;
    std::string error;
    if (!board::readSubmission(body, s, error)) {
        if (error.empty() || error.find('\n') != std::string::npos)
            __builtin_trap();
        return 0;
    }
    std::string again;
    const auto name = board::boardName(s.name, again);
    if (!name || *name != s.name || s.name.empty() || s.key.size() != board::kKeyDigits ||
        board::playerKey(s.key) != s.key)
        __builtin_trap();
    const auto decoded = board::decodeBase64(board::encodeBase64(s.recording), 1u << 20);
    if (!decoded || *decoded != s.recording)
        __builtin_trap();
    return 0;
}
