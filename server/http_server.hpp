#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/system/logger.hpp"
#include "platform/system/result.hpp"
#include "server/server_options.hpp"
#include "server/services_api.hpp"

namespace httplib {
class Server;
}

namespace kestrune {

struct HttpSettings {
    ListenAddress listen;
    std::string tls_cert;  // both or neither: HTTPS
    std::string tls_key;
    std::vector<std::string> allowed_origins;
    std::size_t threads = 16;
    LogSink log;  // one line a request: address, method, path, status, time taken
};

// The routes of ServicesApi over HTTP (or HTTPS with the certificate given): bodies over
// MAX_REQUEST_BYTES are refused before they are read (413), slow clients are cut after a few
// seconds, and the pages of the allowed origins may call it from a browser. Stop() may come
// from any thread; the requests being served finish first.
class ServicesHttpServer {
  public:
    ServicesHttpServer(ServicesApi& api, HttpSettings settings);
    ~ServicesHttpServer();

    // Binds the address; the port taken (the one asked for, or any free one for port 0), or a
    // failure saying why not.
    Result<int> Bind();
    // Serves until Stop().
    void Run();
    void Stop();

  private:
    void WidenBacklog();

    ServicesApi& _api;
    HttpSettings _settings;
    std::unique_ptr<httplib::Server> _server;
    int _listener = -1;
};

}  // namespace kestrune
