#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>

#include "platform/http/http_client.hpp"

namespace kestrune {

// The HTTP client of the page: the browser's fetch, with the desktop client's rules. Only the
// addresses IsFetchable allows are asked for (https, or http on the loopback for tests);
// redirects are refused, not followed; cookies are not sent; a body over its limit or a
// request over its time ends failed. The browser's own work runs beside the page, so no thread
// is started. Destroying the client cancels what still runs. Main thread only.
class FetchHttpClient final : public HttpClient {
  public:
    explicit FetchHttpClient(std::chrono::milliseconds total_timeout = std::chrono::seconds{30})
        : _total_timeout(total_timeout) {}
    ~FetchHttpClient() override;
    FetchHttpClient(const FetchHttpClient&) = delete;
    FetchHttpClient& operator=(const FetchHttpClient&) = delete;

    HttpRequest Get(std::string_view url, std::size_t max_body_bytes) override;

    // The browser's answer to request `id` (from the page's script).
    void Finish(int id, long status, const std::uint8_t* body, std::size_t size, const char* error);

  private:
    std::chrono::milliseconds _total_timeout;
    int _next_id = 1;
    std::map<int, std::weak_ptr<detail::HttpExchange>> _running;
};

}  // namespace kestrune
