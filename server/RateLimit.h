#pragma once

// Token buckets by name (an address, a key's hash): each holds up to its
// capacity, one token a request, refilled at a steady rate. Kept in memory: a
// server restarted, or another one behind the same balancer, starts its own.

#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>

namespace board {

class TokenBuckets {
  public:
    using Clock = std::chrono::steady_clock;

    /// perMinute tokens a minute, at most perMinute held; 0 lets everything by.
    explicit TokenBuckets(double perMinute, std::size_t maxBuckets = 100000);

    /// Takes a token from who's bucket. 0 when one was there; else the whole
    /// seconds until one is (for Retry-After).
    int take(const std::string& who, Clock::time_point now = Clock::now());

  private:
    struct Bucket {
        double tokens = 0;
        Clock::time_point at;
    };
    void forgetFullBuckets(Clock::time_point now);

    double perMinute_;
    std::size_t maxBuckets_;
    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace board
