#pragma once

// Registrations shared by the touch and key dispatchers. Entries are only
// marked removed while events are delivered, and purged once delivery is over.

#include <algorithm>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

/// Drops the entries marked removed and orders the rest with less (stable).
/// Their owners are released last: an owner's destructor may remove more handlers.
template <class Entry, class Less>
void purgeHandlerEntries(std::vector<Entry>& entries, Less less) {
    std::vector<Ref*> drop;
    for (const Entry& e : entries) {
        if (e.removed && e.owner)
            drop.push_back(e.owner);
    }
    std::erase_if(entries, [](const Entry& e) { return e.removed; });
    std::stable_sort(entries.begin(), entries.end(), less);
    for (Ref* owner : drop)
        owner->release();
}

/// True when handler has an entry that is not marked removed.
template <class Entry, class Handler>
bool hasLiveHandlerEntry(const std::vector<Entry>& entries, const Handler* handler) {
    return std::any_of(entries.begin(), entries.end(),
                       [handler](const Entry& e) { return e.handler == handler && !e.removed; });
}

}  // namespace engine
