#include "VerifierPool.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "Pipe.h"

extern char** environ;

namespace board {

namespace {

Verdict unavailable(std::string why) {
    Verdict v;
    v.kind = Verdict::Kind::Unavailable;
    v.error = std::move(why);
    return v;
}

}  // namespace

bool VerifierProcess::start(const std::vector<std::string>& command, bool showLogs) {
    int toChild[2];
    int fromChild[2];
    if (pipe2(toChild, O_CLOEXEC) != 0)
        return false;
    if (pipe2(fromChild, O_CLOEXEC) != 0) {
        close(toChild[0]);
        close(toChild[1]);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
    if (!showLogs)
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    argv.reserve(command.size() + 1);
    for (const std::string& word : command)
        argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(toChild[0]);
    close(fromChild[1]);
    if (failed != 0) {
        close(toChild[1]);
        close(fromChild[0]);
        return false;
    }
    pid_ = pid;
    to_ = toChild[1];
    from_ = fromChild[0];
    pending_.clear();
    return true;
}

void VerifierProcess::stop() {
    if (to_ >= 0)
        close(to_);
    if (from_ >= 0)
        close(from_);
    to_ = from_ = -1;
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    pid_ = -1;
}

Verdict VerifierProcess::ask(const std::vector<std::string>& command, bool showLogs,
                             std::string_view bytes, std::chrono::milliseconds timeout) {
    if (pid_ < 0 && !start(command, showLogs))
        return unavailable("the verifier could not be started");
    if (!writeAll(to_, frameHeader(static_cast<std::uint32_t>(bytes.size()))) ||
        !writeAll(to_, bytes)) {
        stop();
        return unavailable("the verifier stopped");
    }
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        const std::size_t end = pending_.find('\n');
        if (end != std::string::npos) {
            const std::string line = pending_.substr(0, end);
            pending_.erase(0, end + 1);
            return verdictOfLine(line);
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            stop();
            return unavailable("the run took too long to verify");
        }
        pollfd p{from_, POLLIN, 0};
        const int ready = poll(&p, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        char buffer[4096];
        const ssize_t n = ready > 0 ? read(from_, buffer, sizeof buffer) : 0;
        if (n < 0 && errno == EINTR)
            continue;
        if (ready > 0 && n <= 0) {
            stop();
            return unavailable("the verifier stopped");
        }
        if (n > 0)
            pending_.append(buffer, static_cast<std::size_t>(n));
    }
}

VerifierPool::VerifierPool(Settings settings) : settings_(std::move(settings)) {
    if (settings_.workers == 0)
        settings_.workers = 1;
    for (std::size_t i = 0; i < settings_.workers; ++i)
        threads_.emplace_back([this] { work(); });
}

VerifierPool::~VerifierPool() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    ready_.notify_all();
    for (std::thread& t : threads_)
        t.join();
    for (Job& job : queue_)
        job.answer.set_value(unavailable("the board is stopping"));
}

std::optional<std::future<Verdict>> VerifierPool::submit(std::string bytes) {
    std::future<Verdict> answer;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_ || queue_.size() >= settings_.queueCapacity)
            return std::nullopt;
        queue_.push_back(Job{std::move(bytes), {}});
        answer = queue_.back().answer.get_future();
    }
    ready_.notify_one();
    return answer;
}

int VerifierPool::retryAfterSeconds() const {
    std::size_t queued = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queued = queue_.size();
    }
    const double ms = meanMs_.load() * static_cast<double>(queued + settings_.workers) /
                      static_cast<double>(settings_.workers);
    return std::max(1, static_cast<int>(std::ceil(ms / 1000)));
}

void VerifierPool::work() {
    VerifierProcess process;
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            ready_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_)
                return;
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        const auto start = std::chrono::steady_clock::now();
        Verdict verdict =
            process.ask(settings_.command, settings_.showLogs, job.bytes, settings_.timeout);
        // A process that stopped is started again once for the same run: it
        // may have been stopped from outside. A run that stops it twice is
        // refused rather than retried for ever.
        if (verdict.kind == Verdict::Kind::Unavailable && verdict.error == "the verifier stopped") {
            verdict =
                process.ask(settings_.command, settings_.showLogs, job.bytes, settings_.timeout);
            if (verdict.kind == Verdict::Kind::Unavailable &&
                verdict.error == "the verifier stopped") {
                verdict.kind = Verdict::Kind::Refused;
                verdict.error = "the run stops the board's simulation";
            }
        }
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        meanMs_.store(meanMs_.load() * 0.9 + ms * 0.1);
        job.answer.set_value(std::move(verdict));
    }
}

}  // namespace board
