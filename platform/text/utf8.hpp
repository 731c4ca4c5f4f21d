#pragma once

#include <string>
#include <string_view>

namespace kestrune {

// UTF-8 to code points; a malformed byte sequence becomes U+FFFD, never an error.
std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view text);
// The same into `out` (replacing what it held), keeping its memory.
void DecodeUtf8Into(std::string_view text, std::u32string& out);
void EncodeUtf8Into(std::u32string_view text, std::string& out);

}  // namespace kestrune
