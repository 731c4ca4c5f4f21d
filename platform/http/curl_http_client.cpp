/*
 * Runs HTTP requests through libcurl on one worker thread while the caller keeps a handle to look
 * at. Send checks a call, queues its exchange under the mutex and wakes the worker; Run takes the
 * queue, starts curl transfers and drives them together. EndTransfer or Fail settles the outcome,
 * and Finish publishes it. The mutex covers only the queue and the stop flag; the running list
 * belongs to the worker thread. The client's destructor stops and joins that thread before the
 * multi handle is freed.
 */
#include "platform/http/curl_http_client.hpp"

#include <algorithm>
#include <list>
#include <mutex>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include <curl/curl.h>

#include "platform/http/curl_library.hpp"
#include "platform/http/web_address.hpp"

namespace kestrune {
namespace {

using Exchange = std::shared_ptr<detail::HttpExchange>;

// The flag is stored last, with release order, so a thread that sees it through an acquire load
// also sees the whole result.
void Finish(detail::HttpExchange& exchange, HttpResult result) {
    exchange.result = std::move(result);
    exchange.is_done.store(true, std::memory_order_release);
}

void Fail(detail::HttpExchange& exchange, std::string why) {
    HttpResult failed;
    failed.error = std::move(why);
    Finish(exchange, std::move(failed));
}

// One request on the worker: its curl handle and what its callbacks fill.
struct Transfer {
    Exchange exchange;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::vector<std::uint8_t> body;
    bool is_too_large = false;
};

// curl calls this on the worker thread for each piece of the body. Returning fewer bytes than
// offered ends the transfer with a write error, so the real reason stays in is_too_large or
// is_cancelled for EndTransfer.
std::size_t TakeBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    if (transfer.exchange->is_cancelled.load(std::memory_order_acquire)) return 0;
    // The subtraction cannot wrap, because the body never grows past the limit. With a limit of
    // 100 and 90 bytes held, a piece of 10 fits and one of 11 is refused.
    if (bytes > transfer.exchange->max_body_bytes - transfer.body.size()) {
        transfer.is_too_large = true;
        return 0;  // curl stops the transfer
    }
    transfer.body.insert(transfer.body.end(), data, data + bytes);
    return bytes;
}

}  // namespace

struct CurlHttpClient::Worker {
    Worker(const CurlLibrary& curl_, CurlHttpSettings settings_)
        : curl(curl_), settings(std::move(settings_)) {}
    ~Worker() {
        if (multi != nullptr) curl.multi_cleanup(multi);
    }

    const CurlLibrary& curl;
    CurlHttpSettings settings;
    CURLM* multi = nullptr;
    std::thread thread;

    std::mutex mutex;  // guards the two below
    std::vector<Exchange> incoming;
    bool is_stopping = false;

    // Any thread: ends the worker's wait for network activity.
    void Wake() { curl.multi_wakeup(multi); }
    void Run();

  private:
    // A list, because curl keeps a pointer to each Transfer for TakeBody, and that address must
    // hold while others come and go.
    std::list<Transfer> _running;

    void StartTransfer(Exchange exchange);
    void EndTransfer(std::list<Transfer>::iterator at, CURLcode code);
    void DropCancelled();
};

void CurlHttpClient::Worker::StartTransfer(Exchange exchange) {
    // Send has already tested the address; the parsed form is needed here for its scheme.
    const auto address = ParseWebAddress(exchange->url);
    if (!address || !IsFetchable(*address)) {
        Fail(*exchange, "not an address the game fetches: " + exchange->url);
        return;
    }
    CURL* easy = curl.easy_init();
    if (easy == nullptr) {
        Fail(*exchange, "no curl handle");
        return;
    }
    Transfer& transfer = _running.emplace_back();
    transfer.exchange = std::move(exchange);
    transfer.easy = easy;
    const detail::HttpExchange& request = *transfer.exchange;
    curl.easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    // Only the scheme this address was allowed with, and no redirect to anywhere else.
    curl.easy_setopt(easy, CURLOPT_PROTOCOLS_STR, address->scheme.c_str());
    curl.easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl.easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl.easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!settings.ca_file.empty()) curl.easy_setopt(easy, CURLOPT_CAINFO, settings.ca_file.c_str());
    curl.easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(settings.connect_timeout.count()));
    curl.easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(settings.total_timeout.count()));
    // A length announced over the limit ends the request before its body is read; an
    // unannounced one is cut by TakeBody.
    curl.easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE,
                     static_cast<curl_off_t>(request.max_body_bytes));
    // Keeps curl from using signals for timeouts, which do not suit a program with several
    // threads.
    curl.easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl.easy_setopt(easy, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    curl.easy_setopt(easy, CURLOPT_USERAGENT, "kestrune/" KESTRUNE_VERSION);
    curl.easy_setopt(easy, CURLOPT_WRITEFUNCTION, TakeBody);
    curl.easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
    curl.easy_setopt(easy, CURLOPT_PRIVATE, &transfer);
    for (const std::string& line : request.headers)
        transfer.headers = curl.slist_append(transfer.headers, line.c_str());
    if (transfer.headers != nullptr) curl.easy_setopt(easy, CURLOPT_HTTPHEADER, transfer.headers);
    if (request.method == "POST") {
        // The body stays in the exchange, which outlives the transfer.
        curl.easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(request.request_body.size()));
        curl.easy_setopt(easy, CURLOPT_POSTFIELDS, request.request_body.c_str());
    }
    if (curl.multi_add_handle(multi, easy) != CURLM_OK) {
        // The transfer never joined the multi handle, so EndTransfer, which removes it from there,
        // is not used. The entry is popped last, since Fail still needs its exchange.
        curl.easy_cleanup(easy);
        curl.slist_free_all(transfer.headers);
        Fail(*transfer.exchange, "the request could not be started");
        _running.pop_back();
    }
}

void CurlHttpClient::Worker::EndTransfer(std::list<Transfer>::iterator at, CURLcode code) {
    Transfer& transfer = *at;
    HttpResult result;
    curl.easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &result.status);
    // A cancel or an oversized body stopped by TakeBody arrives as curl's write error, so both are
    // tested before the code. A request cancelled just as it completed also ends cancelled.
    if (transfer.exchange->is_cancelled.load(std::memory_order_acquire)) {
        result.error = "cancelled";
    } else if (transfer.is_too_large || code == CURLE_FILESIZE_EXCEEDED) {
        result.error = "the answer is larger than " +
                       std::to_string(transfer.exchange->max_body_bytes) + " bytes";
    } else if (code != CURLE_OK) {
        result.error = curl.easy_strerror(code);
    } else if (result.status < 200 || result.status > 299) {
        // Redirects are not followed, so a 302 ends here as "HTTP status 302", and the body
        // received is dropped.
        result.error = "HTTP status " + std::to_string(result.status);
    } else {
        result.is_ok = true;
        result.body = std::move(transfer.body);
    }
    // The easy handle must leave the multi handle before its cleanup, and the header list is freed
    // after the handle that points to it.
    curl.multi_remove_handle(multi, transfer.easy);
    curl.easy_cleanup(transfer.easy);
    curl.slist_free_all(transfer.headers);
    Finish(*transfer.exchange, std::move(result));
    _running.erase(at);
}

void CurlHttpClient::Worker::DropCancelled() {
    for (auto at = _running.begin(); at != _running.end();) {
        // Taken first, because EndTransfer erases the entry and invalidates `at`.
        const auto next = std::next(at);
        if (at->exchange->is_cancelled.load(std::memory_order_acquire))
            EndTransfer(at, CURLE_ABORTED_BY_CALLBACK);
        at = next;
    }
}

void CurlHttpClient::Worker::Run() {
    for (;;) {
        std::vector<Exchange> fresh;
        {
            // On stopping, requests still in the queue stay there for the end of Run to fail. The
            // lock is released before any curl work, so Send waits only for the swap.
            std::lock_guard lock(mutex);
            if (is_stopping) break;
            fresh.swap(incoming);
        }
        for (Exchange& exchange : fresh)
            StartTransfer(std::move(exchange));
        // Placed before multi_perform, so a request cancelled while it was queued is removed
        // before anything is sent.
        DropCancelled();

        int still_running = 0;
        curl.multi_perform(multi, &still_running);
        int left = 0;
        while (CURLMsg* message = curl.multi_info_read(multi, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            const auto at = std::find_if(_running.begin(), _running.end(), [&](const Transfer& t) {
                return t.easy == message->easy_handle;
            });
            // The result code is passed by value, since removing the handle from the multi handle
            // invalidates the message.
            if (at != _running.end()) EndTransfer(at, message->data.result);
        }
        // Sleeps until the network has something, a request comes or is cancelled, or a second
        // has passed (curl's own timers are kept within that).
        curl.multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    // The client is going: everything still running or waiting ends cancelled.
    while (!_running.empty())
        EndTransfer(_running.begin(), CURLE_ABORTED_BY_CALLBACK);
    // These never got a curl handle, so failing their exchanges is enough.
    std::lock_guard lock(mutex);
    for (Exchange& exchange : incoming)
        Fail(*exchange, "cancelled");
    incoming.clear();
}

// libcurl is loaded with the first request (see curl_library.hpp), not with the client.
CurlHttpClient::CurlHttpClient(CurlHttpSettings settings) : _settings(std::move(settings)) {}

// The flag is set before the wake, so the worker finds it once its poll returns. The join keeps
// the Worker alive until Run has finished with it.
CurlHttpClient::~CurlHttpClient() {
    if (_worker == nullptr) return;
    {
        std::lock_guard lock(_worker->mutex);
        _worker->is_stopping = true;
    }
    _worker->Wake();
    if (_worker->thread.joinable()) _worker->thread.join();
}

HttpRequest CurlHttpClient::Get(std::string_view url, std::size_t max_body_bytes) {
    return Send({.method = "GET",
                 .url = std::string(url),
                 .headers = {},
                 .body = {},
                 .max_body_bytes = max_body_bytes});
}

// A refused call still gives a handle, already done and failed. _worker is read and set without a
// lock, so calls must come from one thread.
HttpRequest CurlHttpClient::Send(const HttpCall& call) {
    auto exchange = std::make_shared<detail::HttpExchange>();
    exchange->url = call.url;
    exchange->max_body_bytes = call.max_body_bytes;
    exchange->method = call.method;
    exchange->headers = call.headers;
    exchange->request_body = call.body;
    if (call.method != "GET" && call.method != "POST") {
        Fail(*exchange, "no such request: " + call.method);
        return HttpRequest(std::move(exchange));
    }
    const bool is_one_line = std::all_of(
        call.headers.begin(), call.headers.end(),
        [](const std::string& h) { return h.find_first_of("\r\n") == std::string::npos; });
    if (!is_one_line) {
        Fail(*exchange, "a header of more than one line");
        return HttpRequest(std::move(exchange));
    }
    if (!IsFetchable(exchange->url)) {
        Fail(*exchange, "not an address the game fetches: " + exchange->url);
        return HttpRequest(std::move(exchange));
    }
    // The worker is stored only once every step has worked. After a failed multi handle or thread,
    // the local pointer frees what was made and the next Send tries again.
    if (_worker == nullptr) {
        const CurlLibrary* curl = Curl();
        if (curl == nullptr) {
            Fail(*exchange, std::string(CURL_SONAME) + " could not be loaded");
            return HttpRequest(std::move(exchange));
        }
        auto worker = std::make_shared<Worker>(*curl, _settings);
        worker->multi = curl->multi_init();
        if (worker->multi == nullptr) {
            Fail(*exchange, "no curl multi handle");
            return HttpRequest(std::move(exchange));
        }
        try {
            worker->thread = std::thread([w = worker.get()] { w->Run(); });
        } catch (const std::system_error& e) {
            Fail(*exchange, std::string("no worker thread: ") + e.what());
            return HttpRequest(std::move(exchange));
        }
        _worker = std::move(worker);
    }
    // Weak, because the exchange sits in the worker's own lists, where a strong pointer would form
    // a cycle, and may outlive the client. Once the Worker is gone the call does nothing.
    exchange->wake = [weak = std::weak_ptr<Worker>(_worker)] {
        if (const auto worker = weak.lock()) worker->Wake();
    };
    {
        std::lock_guard lock(_worker->mutex);
        _worker->incoming.push_back(exchange);
    }
    // curl remembers a wakeup sent while nobody polls and ends the next multi_poll at once, so a
    // request queued just before the worker sleeps is not left waiting.
    _worker->Wake();
    return HttpRequest(std::move(exchange));
}

}  // namespace kestrune
