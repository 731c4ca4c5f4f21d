/*
 * Decides whether a key may go on by refilling its bucket from the time passed since its last
 * call, so no timer is needed.
 */
#include "server/rate_limiter.hpp"

#include <algorithm>
#include <iterator>

namespace kestrune {

double RateLimiter::Refilled(const Bucket& bucket, Clock::time_point now) const {
    const std::chrono::duration<double> since = now - bucket.at;
    // A clock reading earlier than the last one adds nothing. With 4 tokens, 10 a second and a
    // burst of 20, two seconds give min(20, 24) = 20.
    return std::min(_limit.burst, bucket.tokens + std::max(0.0, since.count()) * _limit.per_second);
}

bool RateLimiter::Allow(std::string_view key, Clock::time_point now) {
    std::lock_guard lock(_mutex);
    auto found = _buckets.find(std::string(key));
    if (found == _buckets.end()) {
        if (_buckets.size() >= _max_keys) {
            // A full bucket acts just like a new one, so dropping it changes no later answer.
            std::erase_if(_buckets, [&](const auto& entry) {
                return Refilled(entry.second, now) >= _limit.burst;
            });
            if (_buckets.size() >= _max_keys) return false;
        }
        found = _buckets.emplace(std::string(key), Bucket{.tokens = _limit.burst, .at = now}).first;
    }
    Bucket& bucket = found->second;
    bucket.tokens = Refilled(bucket, now);
    bucket.at = now;
    if (bucket.tokens < 1) return false;
    bucket.tokens -= 1;
    return true;
}

}  // namespace kestrune
