#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "server/http_server.hpp"
#include "server/services_api.hpp"
#include "server/services_store.hpp"
#include "server/sqlite_database.hpp"

namespace kestrune::testing {

// The game-services server inside the test program, on a SQLite file, at 127.0.0.1 on a free
// port (or the one given, to start it again where the game knows it). Stop() and a new server
// on the same file and port is the server restarted.
class InProcessServer {
  public:
    explicit InProcessServer(const std::filesystem::path& database, int port = 0)
        : _store(std::make_unique<SqliteDatabase>(database)) {
        _store.Migrate();
        ApiSettings settings;
        settings.max_win_per_spin = 1'600'000'000;
        settings.per_address = {.per_second = 1e5, .burst = 1e5};
        settings.per_account = {.per_second = 1e5, .burst = 1e5};
        settings.sign_ins_per_address = {.per_second = 1e5, .burst = 1e5};
        _api = std::make_unique<ServicesApi>(_store, settings);
        ListenAddress listen{
            .host = "127.0.0.1", .port = static_cast<uint16_t>(port), .is_loopback = true};
        _http = std::make_unique<ServicesHttpServer>(*_api, HttpSettings{.listen = listen,
                                                                         .tls_cert = {},
                                                                         .tls_key = {},
                                                                         .allowed_origins = {},
                                                                         .threads = 4,
                                                                         .log = {}});
        _port = _http->Bind().value_or(0);
        if (_port != 0) _thread = std::thread([this] { _http->Run(); });
    }
    ~InProcessServer() { Stop(); }
    InProcessServer(const InProcessServer&) = delete;
    InProcessServer& operator=(const InProcessServer&) = delete;

    void Stop() {
        if (!_thread.joinable()) return;
        _http->Stop();
        _thread.join();
    }
    int Port() const { return _port; }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(_port); }
    ServicesStore& Store() { return _store; }

  private:
    ServicesStore _store;
    std::unique_ptr<ServicesApi> _api;
    std::unique_ptr<ServicesHttpServer> _http;
    int _port = 0;
    std::thread _thread;
};

}  // namespace kestrune::testing
