#pragma once

#include <cstdint>

namespace engine {

/// Heap allocations made so far by the program, when the program links the
/// counter (the game and the benchmarks do); 0 otherwise.
std::uint64_t allocationCount();

/// Set by the counter when it is linked in.
extern std::uint64_t (*allocationCounterHook)();

}  // namespace engine
