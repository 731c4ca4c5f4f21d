#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kestrune {

// What a finished request gives back.
struct HttpResult {
    bool is_ok = false;  // a 2xx answer, whole, within the size and time limits
    long status = 0;     // the HTTP status; 0 when no answer came
    std::vector<std::uint8_t> body;
    std::string error;  // why it failed, for the debug log; empty when it did not

    std::string_view Text() const {
        return {reinterpret_cast<const char*>(body.data()), body.size()};
    }
};

namespace detail {
// Shared by the caller's handle and the thread that runs the request. The worker fills `result`
// and then sets `is_done`; the caller reads `result` only after seeing `is_done`.
struct HttpExchange {
    std::string url;
    std::size_t max_body_bytes = 0;
    std::string method = "GET";        // "GET" or "POST"
    std::vector<std::string> headers;  // "Name: value" lines
    std::string request_body;          // sent with a POST
    HttpResult result;
    std::atomic<bool> is_done{false};
    std::atomic<bool> is_cancelled{false};
    // Wakes the worker so a cancel takes effect at once; empty once the worker is gone.
    std::function<void()> wake;
};
}  // namespace detail

// A GET that is running or finished, owned by whoever awaits it (usually a timed sequence:
// `co_await WaitUntil([&] { return request.IsDone(); })`). Dropping it cancels the request if
// it still runs. Main thread only.
class HttpRequest {
  public:
    HttpRequest() = default;
    explicit HttpRequest(std::shared_ptr<detail::HttpExchange> exchange)
        : _exchange(std::move(exchange)) {}
    HttpRequest(HttpRequest&&) noexcept = default;
    HttpRequest& operator=(HttpRequest&& other) noexcept;
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;
    ~HttpRequest() { Cancel(); }

    // True once the result can be read; an empty handle is done and failed.
    bool IsDone() const;
    const HttpResult& Result() const;
    // The result moved out (a picture's bytes handed on without a copy); a failed one when the
    // request is not done. Result() reads as an empty failure afterwards.
    HttpResult TakeResult();
    // Stops a running request; it then ends failed. Nothing happens once it is done.
    void Cancel();

  private:
    std::shared_ptr<detail::HttpExchange> _exchange;
};

// A request of a web service: a GET or a POST with a body, and header lines of its own
// ("Authorization: Bearer ...", "Content-Type: application/json").
struct HttpCall {
    std::string method = "GET";
    std::string url;
    std::vector<std::string> headers;
    std::string body;
    std::size_t max_body_bytes = 64 * 1024;  // of the answer
};

// Plain GETs of web pages and pictures that never block the caller: a request starts at once
// and ends on another thread; the caller looks at IsDone() once a frame. Addresses that may not
// be fetched (see IsFetchable) end at once, failed, without touching the network.
class HttpClient {
  public:
    virtual ~HttpClient() = default;
    // A GET of `url` whose body may be at most `max_body_bytes` long (a longer one fails).
    virtual HttpRequest Get(std::string_view url, std::size_t max_body_bytes) = 0;
    // Any call, under the same rules. A client that only fetches pages serves plain GETs and
    // fails the rest at once.
    virtual HttpRequest Send(const HttpCall& call);
};

}  // namespace kestrune
