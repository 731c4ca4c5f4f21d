#pragma once

#include <filesystem>
#include <string>

namespace kestrune {

// Writes the PNG file again with the same pixels, colour type and depth, each row filtered
// with None, Sub or Up only: those undo in a single cheap pass when the game decodes the
// picture, where the Paeth and Average filters a general encoder picks cost two to three times
// the decoding. The bytes depend only on the pixels, so a second bake gives the same file.
// Throws std::runtime_error when the file cannot be read or written.
void RewriteForFastDecoding(const std::filesystem::path& file);

}  // namespace kestrune
