/*
 * Turns a window's size, place and two switches into a line of JSON and back, and keeps that line
 * in a small file. Saving formats the state and passes the bytes to an atomic write. Loading reads
 * the file and parses it, and a file whose text gives no usable size is set aside. A bad place or
 * switch costs only itself, not the whole state.
 */
#include "platform/app/window_state.hpp"

#include <cstdint>
#include <span>

#include <nlohmann/json.hpp>

#include "platform/storage/durable_file.hpp"
#include "platform/storage/file_read.hpp"

namespace kestrune {
namespace {

// Limits both the read and the parser. The text written here stays under 200 bytes whatever the
// numbers are, so a saved state fits.
constexpr std::size_t MAX_FILE_BYTES = 4096;

// A number written with a fraction, even 800.0, counts as missing.
std::optional<int> WholeNumber(const nlohmann::json& object, const char* key, int low, int high) {
    const auto found = object.find(key);
    if (found == object.end() || !found->is_number_integer()) return std::nullopt;
    // Read as 64 bits and narrowed only after the range check: 4294967656 would otherwise wrap to
    // 360 and pass as a width.
    const auto value = found->get<std::int64_t>();
    if (value < low || value > high) return std::nullopt;
    return static_cast<int>(value);
}

bool Switch(const nlohmann::json& object, const char* key) {
    const auto found = object.find(key);
    return found != object.end() && found->is_boolean() && found->get<bool>();
}

}  // namespace

std::string FormatWindowState(const WindowState& state) {
    nlohmann::json object = {{"width", state.width},
                             {"height", state.height},
                             {"maximised", state.is_maximised},
                             {"fullScreen", state.is_full_screen}};
    // Written as a pair or not at all, since the parser drops a lone coordinate too.
    if (state.x && state.y) {
        object["x"] = *state.x;
        object["y"] = *state.y;
    }
    return object.dump() + "\n";
}

std::optional<WindowState> ParseWindowState(std::string_view text) {
    if (text.size() > MAX_FILE_BYTES) return std::nullopt;
    // With exceptions turned off, malformed text gives a discarded value, which is no object, so
    // the next check catches it as well.
    const nlohmann::json object = nlohmann::json::parse(text, nullptr, false);
    if (!object.is_object()) return std::nullopt;
    WindowState state;
    const auto width = WholeNumber(object, "width", MIN_WINDOW_WIDTH, MAX_WINDOW_SIDE);
    const auto height = WholeNumber(object, "height", MIN_WINDOW_HEIGHT, MAX_WINDOW_SIDE);
    if (!width || !height) return std::nullopt;
    state.width = *width;
    state.height = *height;
    const auto x = WholeNumber(object, "x", -MAX_WINDOW_PLACE, MAX_WINDOW_PLACE);
    const auto y = WholeNumber(object, "y", -MAX_WINDOW_PLACE, MAX_WINDOW_PLACE);
    if (x && y) {
        state.x = x;
        state.y = y;
    }
    state.is_maximised = Switch(object, "maximised");
    state.is_full_screen = Switch(object, "fullScreen");
    return state;
}

Result<std::optional<WindowState>> LoadWindowState(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / WINDOW_STATE_FILE;
    const FileRead read = ReadSmallFile(file, MAX_FILE_BYTES);
    switch (read.status) {
        case FileRead::Status::Missing:
            return std::nullopt;
        case FileRead::Status::Unreadable:
            return Failure(file.string() + ": " + read.reason);
        // An oversized file skips the parsing below and is set aside like a damaged one.
        case FileRead::Status::TooLarge:
        case FileRead::Status::Good:
            break;
    }
    if (read.status == FileRead::Status::Good) {
        if (auto state = ParseWindowState(read.bytes)) return state;
    }
    const auto aside = SetAside(file, "damaged");
    return Failure(file.string() + " is not a window's state; " +
                   (aside ? "set aside as " + aside->filename().string() : "left as it is"));
}

Result<> SaveWindowState(const std::filesystem::path& folder, const WindowState& state) {
    const std::string text = FormatWindowState(state);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    return WriteFileAtomically(folder / WINDOW_STATE_FILE, std::span(bytes, text.size()));
}

}  // namespace kestrune
