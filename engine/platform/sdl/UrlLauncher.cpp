/*
 * Runs a program with an address as its argument and keeps the process ids of the children it
 * started. open() and the destructor both call reap(), which forgets the children that have ended.
 */
#include "engine/platform/sdl/UrlLauncher.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>

#include "engine/base/Log.h"

extern char** environ;

namespace engine {

UrlLauncher::UrlLauncher(std::string program) : program_(std::move(program)) {}

UrlLauncher::~UrlLauncher() {
    reap();
}

bool UrlLauncher::open(const std::string& url) {
    reap();
    std::string program = program_;
    std::string argument = url;
    // posix_spawnp wants writable strings and a null at the end, hence the local copies.
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // The error number is returned, not left in errno.
    const int error = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (error != 0) {
        log("openUrl: cannot start %s: %s", program_.c_str(), std::strerror(error));
        return false;
    }
    children_.push_back(pid);
    return true;
}

void UrlLauncher::reap() {
    for (auto it = children_.begin(); it != children_.end();) {
        int status = 0;
        const pid_t done = waitpid(*it, &status, WNOHANG);
        // Zero means still running. Otherwise the child is dropped, also when waitpid fails.
        if (done == 0) {
            ++it;
            continue;
        }
        if (done == *it && WIFEXITED(status) && WEXITSTATUS(status) != 0) {
            log("openUrl: %s exited with status %d", program_.c_str(), WEXITSTATUS(status));
        }
        it = children_.erase(it);
    }
}

}  // namespace engine
