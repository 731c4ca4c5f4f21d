/*
 * Declares the server's command line and checks what was given. AddServerOptions binds each option
 * to a field of ServerOptions, with limits that concern one option alone; CheckServerOptions is
 * for after parsing and holds the rules that span several options. It uses ParseListenAddress to
 * split the listen address and learn whether it is loopback, which decides if plain HTTP may be
 * served.
 */
#include "server/server_options.hpp"

#include <CLI/CLI.hpp>

#include "platform/system/decimal_number.hpp"

namespace kestrune {

// CLI11 keeps references to the fields, so `options` must outlive the parsing. capture_default_str
// shows each field's value at this moment as the default in the help, so any change to a default
// must come before this call.
void AddServerOptions(CLI::App& cli, ServerOptions& options) {
    cli.add_option("--listen", options.listen,
                   "Address and port to serve on, HOST:PORT or [IPv6]:PORT (plain HTTP only on "
                   "a loopback address)")
        ->capture_default_str();
    cli.add_option("--tls-cert", options.tls_cert, "PEM certificate chain for HTTPS")
        ->check(CLI::ExistingFile);
    cli.add_option("--tls-key", options.tls_key, "PEM private key of the certificate")
        ->check(CLI::ExistingFile);
    // The environment variable counts only when the option is not on the command line, which keeps
    // a connection address with a password out of the process list.
    cli.add_option("--database", options.database,
                   "SQLite file (made when missing), or a PostgreSQL connection address "
                   "(postgresql://...)")
        ->envname("KESTRUNE_SERVICES_DATABASE")
        ->capture_default_str();
    cli.add_option("--db-connections", options.db_connections,
                   "PostgreSQL sessions kept open at most")
        ->transform(DecimalNumber<std::size_t>(1, 256))
        ->capture_default_str();
    cli.add_option("--threads", options.threads, "Requests served at once")
        ->transform(DecimalNumber<std::size_t>(1, 1024))
        ->capture_default_str();
    cli.add_option("--allow-origin", options.allowed_origins,
                   "A web page origin allowed to call the service (https://game.example); "
                   "repeat for more");
    cli.add_option("--rate-per-address", options.rate_per_address,
                   "Requests a second let through from one address")
        ->check(CLI::Range(0.01, 1e6))
        ->capture_default_str();
    cli.add_option("--rate-per-account", options.rate_per_account,
                   "Reports a second let through for one account")
        ->check(CLI::Range(0.01, 1e6))
        ->capture_default_str();
    cli.add_option("--ready-file", options.ready_file,
                   "Write the served address to this file once the service listens");
}

std::optional<ListenAddress> ParseListenAddress(std::string_view text) {
    ListenAddress address;
    std::string_view port;
    if (text.starts_with('[')) {
        const auto close = text.find(']');
        // substr at the very end gives an empty text, so "[::1]" without a port fails here instead
        // of reading past the end.
        if (close == std::string_view::npos || text.substr(close + 1, 1) != ":")
            return std::nullopt;
        // For "[::1]:8750" the bracket closes at 4: the host is the 3 characters from 1, "::1",
        // and the port starts at 6.
        address.host = std::string(text.substr(1, close - 1));
        port = text.substr(close + 2);
    } else {
        const auto colon = text.rfind(':');
        if (colon == std::string_view::npos) return std::nullopt;
        address.host = std::string(text.substr(0, colon));
        // An IPv6 address needs its brackets: "::1:8750" would split at the last colon into "::1"
        // and "8750", though it may also be read as one address without a port.
        if (address.host.find(':') != std::string::npos) return std::nullopt;
        port = text.substr(colon + 1);
    }
    const auto number = ParseDecimal<uint16_t>(port);
    if (address.host.empty() || !number) return std::nullopt;
    address.port = *number;
    // Judged by the text alone, with no name lookup, so another name that resolves to a loopback
    // address does not count as one.
    address.is_loopback =
        address.host == "localhost" || address.host == "::1" || address.host.starts_with("127.");
    if (address.host.starts_with("127.")) {
        // all of 127.0.0.0/8, written as four numbers
        int dots = 0;
        for (const char c : address.host) {
            if (c == '.') {
                ++dots;
            } else if (c < '0' || c > '9') {
                address.is_loopback = false;
            }
        }
        if (dots != 3) address.is_loopback = false;
    }
    return address;
}

Result<> CheckServerOptions(const ServerOptions& options) {
    const auto address = ParseListenAddress(options.listen);
    if (!address)
        return Failure("--listen takes HOST:PORT or [IPv6]:PORT, not \"" + options.listen + "\"");
    if (options.tls_cert.empty() != options.tls_key.empty()) {
        return Failure("--tls-cert and --tls-key go together");
    }
    // The pair was checked above, so an empty certificate here means there is no key either.
    if (options.tls_cert.empty() && !address->is_loopback) {
        return Failure(
            "plain HTTP is served only on a loopback address: give --tls-cert and --tls-key "
            "to listen on " +
            address->host);
    }
    for (const std::string& origin : options.allowed_origins) {
        if (!origin.starts_with("https://") && !origin.starts_with("http://localhost") &&
            !origin.starts_with("http://127.")) {
            return Failure("--allow-origin takes an https origin, not \"" + origin + "\"");
        }
    }
    return {};
}

// The schemes cover the URL form, the two searches the "host=... dbname=..." form. A plain file
// name such as "kestrune-services.db" matches none of them.
bool IsPostgresAddress(std::string_view database) {
    return database.starts_with("postgresql://") || database.starts_with("postgres://") ||
           database.find("dbname=") != std::string_view::npos ||
           database.find("host=") != std::string_view::npos;
}

}  // namespace kestrune
