#pragma once

// Starts the desktop's opener for an address without a shell: the address is
// one argument of the program, so nothing in it is ever interpreted. The child
// is not waited for; finished children are reaped on later calls.

#include <string>
#include <vector>

#include <sys/types.h>

namespace engine {

class UrlLauncher {
  public:
    /// program is looked up on PATH.
    explicit UrlLauncher(std::string program = "xdg-open");
    ~UrlLauncher();
    UrlLauncher(const UrlLauncher&) = delete;
    UrlLauncher& operator=(const UrlLauncher&) = delete;

    /// Starts program with url as its only argument. False (logged) when it
    /// cannot be started.
    bool open(const std::string& url);
    /// Collects children that have finished; never blocks.
    void reap();
    std::size_t runningCount() const { return children_.size(); }

  private:
    std::string program_;
    std::vector<pid_t> children_;
};

}  // namespace engine
