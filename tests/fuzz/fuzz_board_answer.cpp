// Any bytes as an answer of the world board: the first byte picks the reader
// (a board, a run's answer, an error) and the status, the rest is the body.
// Reading never crashes or hangs; a failed answer says why in one line and
// holds no entries, and a board that is read holds only entries a screen can
// show: trimmed names of 1 to 16 characters, figures and upgrade levels in
// range, ids of digits.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "online/BoardWire.h"
#include "vehicles/UpgradeSpecs.h"

namespace {

void oneLine(const std::string& text) {
    if (text.empty() || text.find('\n') != std::string::npos)
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::string_view body(reinterpret_cast<const char*>(data) + 1, size - 1);
    constexpr long kStatuses[] = {200, 200, 400, 404, 409, 422, 429, 500, 503, 0};
    const long status = kStatuses[data[0] % std::size(kStatuses)];
    switch (data[0] % 3) {
        case 0: {
            const online::BoardAnswer a = online::readBoardAnswer(status, body, "Ana");
            if (!a.ok) {
                oneLine(a.error);
                if (!a.entries.empty())
                    __builtin_trap();
                break;
            }
            for (const online::BoardEntry& e : a.entries) {
                if (e.rank < 1 || e.distance < 0 || e.spins < 0 || e.total < 0 ||
                    online::boardPlayerName(e.name) != e.name || !online::recordingPath(e.id))
                    __builtin_trap();
                for (const int level : e.upgrades) {
                    if (level < 0 || level > kMaxUpgradeLevel)
                        __builtin_trap();
                }
            }
            break;
        }
        case 1: {
            const online::RunAnswer a = online::readRunAnswer(status, body, "refused");
            oneLine(a.text);
            if ((a.verdict == online::RunAnswer::Verdict::Stored) != (status == 200))
                __builtin_trap();
            break;
        }
        default:
            oneLine(online::errorLine(status, body, ""));
            break;
    }
    return 0;
}
