#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/system/result.hpp"

namespace CLI {
class App;
}

namespace kestrune {

// The command line of kestrune-services.
struct ServerOptions {
    std::string listen = "127.0.0.1:8750";  // --listen HOST:PORT ("[::1]:8750"; port 0: any)
    std::string tls_cert;                   // --tls-cert PEM
    std::string tls_key;                    // --tls-key PEM
    std::string database = "kestrune-services.db";  // --database FILE or postgresql://...
    std::size_t db_connections = 8;                 // --db-connections, PostgreSQL's pool
    std::size_t threads = 16;                       // --threads, requests served at once
    std::vector<std::string> allowed_origins;       // --allow-origin, the web build's pages
    double rate_per_address = 20;                   // --rate-per-address, requests a second
    double rate_per_account = 10;                   // --rate-per-account, reports a second
    std::string ready_file;  // --ready-file: the address written there once it listens
};

void AddServerOptions(CLI::App& cli, ServerOptions& options);

struct ListenAddress {
    std::string host;  // without brackets
    uint16_t port = 0;
    bool is_loopback = false;
};
// "HOST:PORT" or "[IPv6]:PORT"; nothing when it is not one.
std::optional<ListenAddress> ParseListenAddress(std::string_view text);

// Plain HTTP only on loopback addresses; a certificate and a key together or neither. A failure
// saying what is wrong when the options do not go together.
Result<> CheckServerOptions(const ServerOptions& options);

// A PostgreSQL connection address rather than a SQLite file.
bool IsPostgresAddress(std::string_view database);

}  // namespace kestrune
