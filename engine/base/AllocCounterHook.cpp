/*
 * Reads the allocation count through a hook, 0 while none is set.
 */
#include "engine/base/AllocCounter.h"

namespace engine {

std::uint64_t (*allocationCounterHook)() = nullptr;

std::uint64_t allocationCount() {
    return allocationCounterHook ? allocationCounterHook() : 0;
}

}  // namespace engine
