/*
 * An HttpRequest is a handle on a shared exchange, and a handle without one counts as done and
 * answers with a fixed error. Whoever completes an exchange writes the result first and then
 * stores is_done with release order. The acquire load in IsDone pairs with that store, so a reader
 * that sees the flag also sees the whole result.
 */
#include <utility>

#include "platform/http/http_client.hpp"

namespace kestrune {

HttpRequest& HttpRequest::operator=(HttpRequest&& other) noexcept {
    if (this != &other) {
        // Must come before the move, which overwrites the only pointer this handle has to the old
        // exchange.
        Cancel();
        _exchange = std::move(other._exchange);
    }
    return *this;
}

bool HttpRequest::IsDone() const {
    return _exchange == nullptr || _exchange->is_done.load(std::memory_order_acquire);
}

const HttpResult& HttpRequest::Result() const {
    static const HttpResult NONE = [] {
        HttpResult none;
        none.error = "no request";
        return none;
    }();
    if (_exchange == nullptr || !IsDone()) return NONE;
    return _exchange->result;
}

HttpResult HttpRequest::TakeResult() {
    if (_exchange == nullptr || !IsDone()) return Result();
    // Leaves an empty result with is_done still set, so a second call gives a default HttpResult,
    // not the body again.
    return std::exchange(_exchange->result, HttpResult{});
}

void HttpRequest::Cancel() {
    if (_exchange == nullptr || _exchange->is_done.load(std::memory_order_acquire)) return;
    // Set before wake runs, so whatever wake rouses already finds the flag.
    _exchange->is_cancelled.store(true, std::memory_order_release);
    if (_exchange->wake) _exchange->wake();
}

HttpRequest HttpClient::Send(const HttpCall& call) {
    if (call.method == "GET" && call.headers.empty() && call.body.empty()) {
        return Get(call.url, call.max_body_bytes);
    }
    auto failed = std::make_shared<detail::HttpExchange>();
    failed->url = call.url;
    failed->result.error = "this web client sends no " + call.method + " with headers or a body";
    failed->is_done.store(true, std::memory_order_release);
    return HttpRequest(std::move(failed));
}

}  // namespace kestrune
