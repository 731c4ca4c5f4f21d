#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "platform/http/http_client.hpp"

namespace kestrune {

struct CurlHttpSettings {
    std::chrono::milliseconds connect_timeout{10'000};  // to reach the server and agree on TLS
    std::chrono::milliseconds total_timeout{30'000};    // for the whole request, body included
    // A PEM file of the certificate authorities to trust instead of the system's bundle (the
    // tests' loopback server signs its own certificate); empty: the system's.
    std::string ca_file;
};

// The HTTP client over libcurl. One worker thread, started with the first request, runs every
// request at once (curl's multi interface) and hands each result back through its HttpRequest.
// Certificates and host names are always verified, redirects are not followed, nothing is
// decompressed, and a body over its limit or a request over its time ends failed. Destroying
// the client cancels what still runs and waits for the worker to finish (at most one poll of
// curl, never the time limit).
class CurlHttpClient final : public HttpClient {
  public:
    explicit CurlHttpClient(CurlHttpSettings settings = {});
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    HttpRequest Get(std::string_view url, std::size_t max_body_bytes) override;
    HttpRequest Send(const HttpCall& call) override;

  private:
    struct Worker;
    CurlHttpSettings _settings;
    std::shared_ptr<Worker> _worker;  // made with the first request
};

}  // namespace kestrune
