#pragma once

#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace kestrune {

struct RateLimit {
    double per_second = 10;  // the steady rate let through
    double burst = 20;       // how many may come at once after a quiet while
};

// A token bucket per key (an account, an address): each request takes one token, tokens come
// back at `per_second` up to `burst`. Keeps at most `max_keys` buckets; when full, the buckets
// that have filled up again (keys quiet for a while) are forgotten, and if none has, the new
// key is refused rather than memory grown. Any thread.
class RateLimiter {
  public:
    using Clock = std::chrono::steady_clock;

    explicit RateLimiter(RateLimit limit, std::size_t max_keys = 100'000)
        : _limit(limit), _max_keys(max_keys) {}

    // True when the request may go on.
    bool Allow(std::string_view key, Clock::time_point now = Clock::now());

  private:
    struct Bucket {
        double tokens = 0;
        Clock::time_point at{};
    };
    double Refilled(const Bucket& bucket, Clock::time_point now) const;

    RateLimit _limit;
    std::size_t _max_keys;
    std::mutex _mutex;
    std::unordered_map<std::string, Bucket> _buckets;
};

}  // namespace kestrune
