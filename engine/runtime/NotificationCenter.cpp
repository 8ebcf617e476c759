/*
 * Keeps one list of observer registrations and calls those matching a posted name. Removal during
 * a post only marks entries, since erasing would shift the indices the loop runs on; posting_
 * counts nested posts, and the outermost one erases the marked entries when it ends.
 */
#include "engine/runtime/NotificationCenter.h"

#include <algorithm>

namespace engine {

NotificationCenter* NotificationCenter::getInstance() {
    // Never deleted, so it outlives objects destroyed during program exit.
    static NotificationCenter* center = new NotificationCenter();
    return center;
}

void NotificationCenter::addObserver(const void* observer, const std::string& name,
                                     Handler handler) {
    // A second registration under the same name keeps the first handler and drops the new one.
    for (const Entry& e : entries_) {
        if (e.observer == observer && e.name == name && !e.removed)
            return;
    }
    entries_.push_back({observer, name, std::move(handler), false});
}

void NotificationCenter::removeObserver(const void* observer, const std::string& name) {
    for (Entry& e : entries_) {
        if (e.observer == observer && e.name == name)
            e.removed = true;
    }
    if (posting_ == 0)
        std::erase_if(entries_, [](const Entry& e) { return e.removed; });
}

void NotificationCenter::removeAllObservers(const void* observer) {
    for (Entry& e : entries_) {
        if (e.observer == observer)
            e.removed = true;
    }
    if (posting_ == 0)
        std::erase_if(entries_, [](const Entry& e) { return e.removed; });
}

void NotificationCenter::postNotification(const std::string& name, Ref* object) {
    ++posting_;
    // Fixed before the first call, so observers added by a handler are left out of this post; one
    // removed by an earlier handler is skipped.
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count && i < entries_.size(); ++i) {
        if (entries_[i].removed || entries_[i].name != name)
            continue;
        // Copied: the handler may add observers and so move the entries.
        Handler handler = entries_[i].handler;
        handler(object);
    }
    if (--posting_ == 0)
        std::erase_if(entries_, [](const Entry& e) { return e.removed; });
}

std::size_t NotificationCenter::observerCount(const std::string& name) const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(),
                      [&](const Entry& e) { return e.name == name && !e.removed; }));
}

}  // namespace engine
