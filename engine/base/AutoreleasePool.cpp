#include "engine/base/AutoreleasePool.h"

#include <algorithm>

#include "engine/base/Ref.h"

namespace engine {

AutoreleasePool& AutoreleasePool::instance() {
    // Never destroyed, like the director: what it still holds at exit stays
    // reachable instead of being cut loose by a static destructor.
    static AutoreleasePool* pool = new AutoreleasePool();
    return *pool;
}

// Capacity kept across frames so that a steady frame never grows the pool.
AutoreleasePool::AutoreleasePool() {
    objects_.reserve(1024);
    draining_.reserve(1024);
}

void AutoreleasePool::add(Ref* obj) {
    objects_.push_back(obj);
}

void AutoreleasePool::drain() {
    // Releasing can destroy objects whose destructors autorelease others; keep
    // going until nothing is left.
    while (!objects_.empty()) {
        draining_.swap(objects_);
        for (Ref* obj : draining_)
            obj->release();
        draining_.clear();
    }
}

bool AutoreleasePool::contains(const Ref* obj) const {
    return std::find(objects_.begin(), objects_.end(), obj) != objects_.end();
}

}  // namespace engine
