/*
 * Splits addresses with curl's URL parser and decides from the parts which ones may be fetched or
 * opened. Text passes a length and character check before the library is asked for anything.
 * ParseWebAddress then builds the WebAddress that the text checks judge, and ResolveWebAddress
 * sends its joined result through it once more. A failure at any step gives nothing or false, so a
 * missing library refuses every address.
 */
#include "platform/http/web_address.hpp"

#include <algorithm>
#include <charconv>
#include <initializer_list>
#include <memory>

#include "platform/http/curl_library.hpp"

namespace kestrune {
namespace {

struct UrlDeleter {
    // A handle is only made once the library is loaded.
    void operator()(CURLU* url) const { Curl()->url_cleanup(url); }
};
using UrlHandle = std::unique_ptr<CURLU, UrlDeleter>;

// Printable ASCII without spaces: what a web address is made of once it is encoded.
bool IsPlainAddressText(std::string_view text) {
    if (text.empty() || text.size() > MAX_WEB_ADDRESS_LENGTH) return false;
    // Bytes from 0x80 up fail whether char is signed or not: as negative values they are below the
    // space, as positive ones above 0x7f.
    return std::all_of(text.begin(), text.end(), [](char c) { return c > ' ' && c < 0x7f; });
}

// Changes ASCII letters only, so the result does not depend on the locale.
std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// One part of a parsed address; nothing when the address has none.
std::optional<std::string> Part(CURLU* url, CURLUPart part) {
    char* value = nullptr;
    const CurlLibrary& curl = *Curl();
    if (curl.url_get(url, part, &value, 0) != CURLUE_OK || value == nullptr) return std::nullopt;
    // The buffer was allocated by curl, so it is copied and then handed back to curl's own free.
    std::string text(value);
    curl.free_memory(value);
    return text;
}

bool SetAddress(CURLU* url, std::string_view text) {
    if (!IsPlainAddressText(text)) return false;
    // curl reads up to a terminating zero, which a string_view does not promise.
    const std::string terminated(text);
    return Curl()->url_set(url, CURLUPART_URL, terminated.c_str(), 0) == CURLUE_OK;
}

std::optional<std::uint16_t> PortNumber(std::string_view text) {
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be the number: "80a" stops early and is refused, as are 0 and 65536.
    // What remains fits 16 bits.
    if (error != std::errc() || end != text.data() + text.size() || value == 0 || value > 65535)
        return std::nullopt;
    return static_cast<std::uint16_t>(value);
}

// A parser's handle; none when the text cannot be an address (the library is not even loaded
// for it) or the library is missing.
UrlHandle NewUrl(std::initializer_list<std::string_view> texts) {
    for (std::string_view text : texts)
        if (!IsPlainAddressText(text)) return nullptr;
    const CurlLibrary* curl = Curl();
    return UrlHandle(curl != nullptr ? curl->url() : nullptr);
}

}  // namespace

std::optional<WebAddress> ParseWebAddress(std::string_view text) {
    UrlHandle url = NewUrl({text});
    if (!url || !SetAddress(url.get(), text)) return std::nullopt;
    WebAddress address;
    const auto scheme = Part(url.get(), CURLUPART_SCHEME);
    const auto host = Part(url.get(), CURLUPART_HOST);
    if (!scheme || !host || host->empty()) return std::nullopt;
    address.scheme = Lower(*scheme);
    address.host = Lower(*host);
    // curl reports only a written port here, so an https address without one leaves port empty,
    // not 443.
    if (const auto port = Part(url.get(), CURLUPART_PORT)) {
        address.port = PortNumber(*port);
        if (!address.port) return std::nullopt;
    }
    address.path = Part(url.get(), CURLUPART_PATH).value_or("/");
    address.query = Part(url.get(), CURLUPART_QUERY).value_or("");
    address.has_user = Part(url.get(), CURLUPART_USER).has_value() ||
                       Part(url.get(), CURLUPART_PASSWORD).has_value();
    address.has_fragment = Part(url.get(), CURLUPART_FRAGMENT).has_value();
    return address;
}

bool IsLoopbackHost(std::string_view host) {
    // An exact comparison, so the host must already be in lower case, as ParseWebAddress leaves
    // it.
    if (host == "localhost" || host == "[::1]") return true;
    // 127.a.b.c, each part a decimal byte.
    int parts = 0;
    std::size_t at = 0;
    while (at <= host.size()) {
        std::size_t end = host.find('.', at);
        if (end == std::string_view::npos) end = host.size();
        unsigned value = 256;
        const auto [stop, error] = std::from_chars(host.data() + at, host.data() + end, value);
        if (error != std::errc() || stop != host.data() + end || value > 255) return false;
        if (parts == 0 && value != 127) return false;
        ++parts;
        at = end + 1;
    }
    return parts == 4;
}

bool IsFetchable(const WebAddress& address) {
    if (address.has_user) return false;
    if (address.scheme == "https") return true;
    return address.scheme == "http" && IsLoopbackHost(address.host);
}

bool IsFetchable(std::string_view text) {
    const auto address = ParseWebAddress(text);
    return address && IsFetchable(*address);
}

bool IsOpenableInBrowser(std::string_view text) {
    const auto address = ParseWebAddress(text);
    return address && address->scheme == "https" && !address->has_user;
}

std::optional<std::string> ResolveWebAddress(std::string_view base, std::string_view reference) {
    UrlHandle url = NewUrl({base, reference});
    // The base goes in first: curl resolves a URL set on a handle that already holds one against
    // the one it holds. An empty reference never gets this far, as NewUrl refuses empty text.
    if (!url || !SetAddress(url.get(), base) || !SetAddress(url.get(), reference))
        return std::nullopt;
    auto resolved = Part(url.get(), CURLUPART_URL);
    // Joining can break a limit that both inputs kept: a base folder of 2000 characters and a name
    // of 100 give 2100, over the maximum of 2048.
    if (!resolved || !ParseWebAddress(*resolved)) return std::nullopt;
    return resolved;
}

}  // namespace kestrune
