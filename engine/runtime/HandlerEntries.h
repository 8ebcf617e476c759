#pragma once

// Registrations shared by the touch and key dispatchers. Entries are only
// marked removed while events are delivered, and purged once delivery is over.

#include <algorithm>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

/// When needed (cleared here), drops the entries marked removed and orders the
/// rest with less (stable). Their owners are released last: an owner's
/// destructor may remove more handlers.
template <class Entry, class Less>
void purgeHandlerEntries(std::vector<Entry>& entries, bool& needed, Less less) {
    if (!needed)
        return;
    needed = false;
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

/// Marks the live entries of handler removed; true when there were any.
template <class Entry, class Handler>
bool markHandlerEntriesRemoved(std::vector<Entry>& entries, const Handler* handler) {
    bool marked = false;
    for (Entry& e : entries) {
        if (e.handler == handler && !e.removed)
            e.removed = marked = true;
    }
    return marked;
}

/// Marks every entry removed.
template <class Entry>
void markAllHandlerEntriesRemoved(std::vector<Entry>& entries) {
    for (Entry& e : entries)
        e.removed = true;
}

/// True when handler has an entry that is not marked removed.
template <class Entry, class Handler>
bool hasLiveHandlerEntry(const std::vector<Entry>& entries, const Handler* handler) {
    return std::any_of(entries.begin(), entries.end(),
                       [handler](const Entry& e) { return e.handler == handler && !e.removed; });
}

}  // namespace engine
