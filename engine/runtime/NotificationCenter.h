#pragma once

// Named notifications posted to observers on the main thread.

#include <functional>
#include <string>
#include <vector>

namespace engine {

class Ref;

class NotificationCenter {
  public:
    static NotificationCenter* getInstance();
    using Handler = std::function<void(Ref* object)>;

    /// observer identifies the registration (it is not retained); one observer
    /// has at most one handler per name.
    void addObserver(const void* observer, const std::string& name, Handler handler);
    void removeObserver(const void* observer, const std::string& name);
    void removeAllObservers(const void* observer);
    /// Calls every handler of name, in the order they were added. Handlers may
    /// add and remove observers while it runs.
    void postNotification(const std::string& name, Ref* object = nullptr);
    std::size_t observerCount(const std::string& name) const;

  private:
    NotificationCenter() = default;
    struct Entry {
        const void* observer;
        std::string name;
        Handler handler;
        bool removed;
    };
    std::vector<Entry> entries_;
    int posting_ = 0;
};

}  // namespace engine
