#include "RateLimit.h"

#include <algorithm>
#include <cmath>

namespace board {

TokenBuckets::TokenBuckets(double perMinute, std::size_t maxBuckets)
    : perMinute_(perMinute), maxBuckets_(maxBuckets) {}

int TokenBuckets::take(const std::string& who, Clock::time_point now) {
    if (perMinute_ <= 0)
        return 0;
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = buckets_.find(who);
    if (found == buckets_.end()) {
        if (buckets_.size() >= maxBuckets_)
            forgetFullBuckets(now);
        found = buckets_.emplace(who, Bucket{perMinute_, now}).first;
    }
    Bucket& bucket = found->second;
    const double minutes = std::chrono::duration<double>(now - bucket.at).count() / 60;
    bucket.tokens = std::min(perMinute_, bucket.tokens + minutes * perMinute_);
    bucket.at = now;
    if (bucket.tokens >= 1) {
        bucket.tokens -= 1;
        return 0;
    }
    return std::max(1, static_cast<int>(std::ceil((1 - bucket.tokens) * 60 / perMinute_)));
}

void TokenBuckets::forgetFullBuckets(Clock::time_point now) {
    // A full bucket is the same as none. When none is full, every bucket is
    // forgotten: memory stays bounded however many addresses ask.
    std::erase_if(buckets_, [&](const auto& entry) {
        const double minutes = std::chrono::duration<double>(now - entry.second.at).count() / 60;
        return entry.second.tokens + minutes * perMinute_ >= perMinute_;
    });
    if (buckets_.size() >= maxBuckets_)
        buckets_.clear();
}

}  // namespace board
