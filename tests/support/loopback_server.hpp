#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace kestrune::testing {

// What the server answers at one path (the query is not looked at, as a static server's).
struct LoopbackAnswer {
    int status = 200;
    std::string body{};
    std::vector<std::string> headers{};  // extra lines such as "Location: https://..."
    // Announced instead of the body's own length (a server that lies about what follows).
    std::optional<std::uint64_t> claimed_length{};
    // Sent after the head with no length announced and the connection closed at the end: a
    // body whose size the client learns only while reading it.
    std::uint64_t streamed_bytes = 0;
    // Reads the request and never answers; such a connection ends when the client drops it
    // (counted by AbandonedCount) or the server stops.
    bool is_silent = false;
};

// A web server on 127.0.0.1 at a free port, started by a test and gone with it. Over TLS it
// shows a certificate of its own making (made fresh for each server, valid for 127.0.0.1 alone,
// not for "localhost", and its own authority), which a client trusts through CaFile(). Each
// connection carries one request; unknown paths get 404.
class LoopbackServer {
  public:
    enum class Security { Tls, Plain };
    explicit LoopbackServer(Security security = Security::Tls);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    // "https://127.0.0.1:PORT" (or http), without a trailing "/".
    std::string Origin() const;
    std::uint16_t Port() const { return _port; }
    // The certificate in PEM, to trust; empty for a plain server.
    const std::filesystem::path& CaFile() const { return _ca_file; }

    void Answer(const std::string& path, LoopbackAnswer answer);
    // The request targets ("/cross/?title=...") received so far, in order.
    std::vector<std::string> Requests() const;
    int RequestCount(std::string_view path) const;
    // Silent connections the client closed before the server stopped.
    int AbandonedCount() const { return _abandoned.load(); }

  private:
    struct Tls;
    void Accept();
    void Serve(int socket);

    Security _security;
    std::unique_ptr<Tls> _tls;
    std::filesystem::path _folder;
    std::filesystem::path _ca_file;
    int _listener = -1;
    int _wake[2] = {-1, -1};
    std::uint16_t _port = 0;
    std::atomic<bool> _is_stopping{false};
    std::atomic<int> _abandoned{0};
    std::thread _acceptor;

    mutable std::mutex _mutex;  // guards what follows
    std::map<std::string, LoopbackAnswer> _answers;
    std::vector<std::string> _requests;
    std::vector<int> _open_sockets;
    std::vector<std::thread> _connections;
};

// A fresh self-signed certificate for 127.0.0.1, its own authority, and its key, written as PEM
// files: for a test's own server that loads them by path.
void WriteLoopbackCertificate(const std::filesystem::path& certificate_file,
                              const std::filesystem::path& key_file);

}  // namespace kestrune::testing
