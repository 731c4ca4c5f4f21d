#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kestrune {

// An absolute web address taken apart by curl's URL parser: the scheme and host in lower case,
// the port when one is written, the path ("/" at least) and the query without its "?".
struct WebAddress {
    std::string scheme;
    std::string host;  // an IPv6 host keeps its brackets: "[::1]"
    std::optional<std::uint16_t> port;
    std::string path;
    std::string query;
    bool has_user = false;      // "user:password@" before the host
    bool has_fragment = false;  // "#..." after the path
};

// The longest address taken anywhere; longer ones are refused before they are parsed.
inline constexpr std::size_t MAX_WEB_ADDRESS_LENGTH = 2048;

// The address when `text` is a whole absolute address of printable ASCII without spaces, at
// most MAX_WEB_ADDRESS_LENGTH long, with a host; nothing otherwise.
std::optional<WebAddress> ParseWebAddress(std::string_view text);

// "localhost", 127.x.y.z or [::1]: this computer, where plain http is harmless.
bool IsLoopbackHost(std::string_view host);

// What the game fetches: https anywhere, plain http only on this computer (local tests and a
// server run beside the game). No user name or password in the address.
bool IsFetchable(const WebAddress& address);
bool IsFetchable(std::string_view text);

// What the game opens with the system's browser: https only, with a host.
bool IsOpenableInBrowser(std::string_view text);

// `reference` read as a browser reads a link found at `base`: an absolute address stays as it
// is, "banner.png" names a file in base's folder, "/x.png" one at the root of base's server.
// Nothing when either does not parse.
std::optional<std::string> ResolveWebAddress(std::string_view base, std::string_view reference);

}  // namespace kestrune
