#pragma once

// Event handlers registered with a service's dispatcher. The service reports
// to every registered handler, in the order they were registered.

#include <algorithm>
#include <vector>

template <class Handler>
class ServiceEventDispatcher {
  public:
    /// The process-wide dispatcher for Handler.
    static ServiceEventDispatcher& shared() {
        static ServiceEventDispatcher dispatcher;
        return dispatcher;
    }
    /// A handler is registered once however often it is added; not owned.
    void addEventHandler(Handler* handler) {
        if (std::find(handlers_.begin(), handlers_.end(), handler) == handlers_.end())
            handlers_.push_back(handler);
    }
    void removeEventHandler(Handler* handler) { std::erase(handlers_, handler); }
    bool isRegistered(const Handler* handler) const {
        return std::find(handlers_.begin(), handlers_.end(), handler) != handlers_.end();
    }
    /// Calls event(handler) for each handler registered when it starts; a
    /// handler may unregister itself meanwhile.
    template <class Event>
    void dispatch(Event event) const {
        const std::vector<Handler*> handlers = handlers_;
        for (Handler* handler : handlers) {
            if (isRegistered(handler))
                event(*handler);
        }
    }

  private:
    std::vector<Handler*> handlers_;
};
