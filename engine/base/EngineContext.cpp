/*
 * Keeps one process-wide pointer to the current context, which scopes replace and put back.
 * Nothing here owns a context.
 */
#include "engine/base/EngineContext.h"

#include <cstdlib>

#include "engine/base/Log.h"

namespace engine {

namespace {
EngineContext* gCurrent = nullptr;
}  // namespace

EngineContext& EngineContext::current() {
    if (!gCurrent) {
        log("the engine was used before it was started");
        std::abort();
    }
    return *gCurrent;
}

CurrentContext::CurrentContext(EngineContext& context) : previous_(gCurrent) {
    gCurrent = &context;
}

CurrentContext::~CurrentContext() {
    // Nested scopes must end in reverse order, or an older pointer is put back.
    gCurrent = previous_;
}

void CurrentContext::install(EngineContext& context) {
    gCurrent = &context;
}

}  // namespace engine
