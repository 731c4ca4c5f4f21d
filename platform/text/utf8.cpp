/*
 * Converts text between UTF-8 bytes and code points. Each by-value function wraps its Into twin,
 * which clears the caller's string and refills it, so a caller that keeps the string can reuse its
 * memory. Bad input does not stop either direction: it comes out as U+FFFD and the walk goes on.
 */
#include "platform/text/utf8.hpp"

namespace kestrune {
namespace {

constexpr char32_t REPLACEMENT = 0xFFFD;

}  // namespace

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    DecodeUtf8Into(text, out);
    return out;
}

void DecodeUtf8Into(std::string_view text, std::u32string& out) {
    out.clear();
    // One byte yields at most one code point, so this room is enough for the whole text.
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int length = 0;
        char32_t code = 0;
        // The smallest code that needs this length; a lower result is an overlong form and is
        // refused, as C0 80 would be for zero.
        char32_t minimum = 0;
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2, code = lead & 0x1F, minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, code = lead & 0x0F, minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4, code = lead & 0x07, minimum = 0x10000;
        } else {
            // A stray continuation byte or a lead of F8 and above costs one replacement and one
            // byte.
            out.push_back(REPLACEMENT);
            ++i;
            continue;
        }
        int taken = 1;
        // Stops at the first byte that is not a continuation, so a cut sequence does not swallow
        // its neighbour: E2 82 41 gives U+FFFD, then 'A'.
        while (taken < length && i + static_cast<size_t>(taken) < text.size() &&
               (static_cast<unsigned char>(text[i + static_cast<size_t>(taken)]) & 0xC0) == 0x80) {
            // Six bits join per byte: E2 82 AC goes 0x2, 0x82, 0x20AC.
            code = (code << 6) |
                   (static_cast<unsigned char>(text[i + static_cast<size_t>(taken)]) & 0x3F);
            ++taken;
        }
        const bool valid = taken == length && code >= minimum && code <= 0x10FFFF &&
                           !(code >= 0xD800 && code <= 0xDFFF);
        out.push_back(valid ? code : REPLACEMENT);
        // taken is at least 1, so the loop moves on even after a bad lead.
        i += static_cast<size_t>(taken);
    }
}

std::string EncodeUtf8(std::u32string_view text) {
    std::string out;
    EncodeUtf8Into(text, out);
    return out;
}

void EncodeUtf8Into(std::u32string_view text, std::string& out) {
    out.clear();
    // A lower bound: codes from 0x80 up take two to four bytes, and the string grows for them.
    out.reserve(text.size());
    for (char32_t code : text) {
        // Surrogates and codes past 0x10FFFF have no UTF-8 form; replaced here, they take the
        // three-byte branch.
        if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) code = REPLACEMENT;
        if (code < 0x80) {
            out.push_back(static_cast<char>(code));
        } else if (code < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (code >> 6)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else if (code < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (code >> 12)));
            out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (code >> 18)));
            out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        }
    }
}

}  // namespace kestrune
