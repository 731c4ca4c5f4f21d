/*
 * Runs GET requests through the browser's fetch and matches answers to requests by number. Get
 * files an exchange in _running under a new id and starts the script; the answer comes back
 * through kestrune_fetch_done into Finish. Finish and the wake callback both erase the entry, so
 * whichever comes second finds nothing and returns. The map holds weak pointers and so keeps no
 * exchange alive.
 */
#include "platform/http/web/fetch_http_client.hpp"

#include <string>
#include <utility>

#include <emscripten.h>

#include "platform/http/web_address.hpp"

// platform/http/web/fetch_library.js
extern "C" void kestrune_fetch_start(void* client, int id, const char* url, double max_bytes,
                                     double timeout_ms);
extern "C" void kestrune_fetch_cancel(int id);

namespace kestrune {
namespace {

void Fail(detail::HttpExchange& exchange, std::string why) {
    // The result is complete before is_done is stored, because a reader may take it as soon as the
    // flag shows.
    exchange.result = HttpResult{};
    exchange.result.error = std::move(why);
    exchange.is_done.store(true, std::memory_order_release);
}

}  // namespace

FetchHttpClient::~FetchHttpClient() {
    for (auto& [id, weak] : _running) {
        kestrune_fetch_cancel(id);
        // Marking the exchange done also makes a later HttpRequest::Cancel return before it calls
        // wake, which holds a pointer to this client.
        if (const auto exchange = weak.lock()) Fail(*exchange, "cancelled");
    }
}

HttpRequest FetchHttpClient::Get(std::string_view url, std::size_t max_body_bytes) {
    auto exchange = std::make_shared<detail::HttpExchange>();
    exchange->url = std::string(url);
    exchange->max_body_bytes = max_body_bytes;
    if (!IsFetchable(url)) {
        Fail(*exchange, "not an address the game fetches: " + exchange->url);
        return HttpRequest(std::move(exchange));
    }
    const int id = _next_id++;
    // Entry and wake are in place before the fetch starts, so even an answer given during the
    // start call would find its request.
    _running[id] = exchange;
    exchange->wake = [this, id] {
        // Cancel: the browser stops the request and the game hears no more of it.
        const auto found = _running.find(id);
        if (found == _running.end()) return;
        kestrune_fetch_cancel(id);
        if (const auto running = found->second.lock()) Fail(*running, "cancelled");
        _running.erase(found);
    };
    kestrune_fetch_start(this, id, exchange->url.c_str(), static_cast<double>(max_body_bytes),
                         static_cast<double>(_total_timeout.count()));
    return HttpRequest(std::move(exchange));
}

void FetchHttpClient::Finish(int id, long status, const std::uint8_t* body, std::size_t size,
                             const char* error) {
    const auto found = _running.find(id);
    if (found == _running.end()) return;
    // Null when the request's handles are gone; the entry is erased all the same and the answer
    // dropped.
    const auto exchange = found->second.lock();
    _running.erase(found);
    if (exchange == nullptr) return;
    HttpResult result;
    result.status = status;
    result.error = error != nullptr ? error : "";
    // A 404 without a transport error ends with is_ok false, an empty error and no body; only the
    // status tells what happened.
    result.is_ok = result.error.empty() && status >= 200 && status < 300;
    if (result.is_ok && body != nullptr) result.body.assign(body, body + size);
    exchange->wake = nullptr;
    exchange->result = std::move(result);
    exchange->is_done.store(true, std::memory_order_release);
}

}  // namespace kestrune

extern "C" EMSCRIPTEN_KEEPALIVE void kestrune_fetch_done(void* client, int id, int status,
                                                         const std::uint8_t* body, int size,
                                                         const char* error) {
    // A negative size becomes 0 here; cast directly to size_t it would turn into a huge length.
    static_cast<kestrune::FetchHttpClient*>(client)->Finish(
        id, status, body, size > 0 ? static_cast<std::size_t>(size) : 0, error);
}
