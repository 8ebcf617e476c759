/*
 * Ends an object with its last reference.
 */
#include "engine/base/Ref.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"

namespace engine {

void Ref::release() {
    softAssert(refs_ > 0, "release of an object without references");
    // softAssert carries on, so this stops the unsigned count from wrapping.
    if (refs_ == 0)
        return;
    if (--refs_ == 0)
        delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::instance().add(this);
    return this;
}

}  // namespace engine
