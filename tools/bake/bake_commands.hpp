#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "assets/art/paint.hpp"

namespace kestrune::bake {

// What one run of the baker makes. Every step throws std::runtime_error with the reason.
struct BakeRequest {
    std::filesystem::path sources;                // the folder with resources.txt and themes.json
    std::filesystem::path out;                    // the assets folder to write; empty: none
    std::filesystem::path sheets;                 // the folder of review sheets; empty: none
    std::array<std::string, FACE_COUNT> faces;    // lettering font files, by Face
    std::map<std::string, std::string> fonts;     // "Fonts/NAME" -> font file to copy
    std::map<std::string, std::string> licences;  // package name -> its licence file
    std::string only;  // review sheets only: the sprites whose path starts with this
    unsigned jobs = 1;
};

// "KEY=VALUE" items of a repeated option (`what` names it in the error).
std::map<std::string, std::string> ParsePairs(const std::vector<std::string>& items,
                                              const char* what);

// The lettering faces from "display=", "heavy=", "sans=", "digits=", "symbols=" pairs.
std::array<std::string, FACE_COUNT> FaceFiles(const std::map<std::string, std::string>& faces);

// Draws, synthesises and copies every resource of the list, then writes the licences and the
// manifest (last, so a manifest stands for a whole set) and the review sheets, as asked.
// Returns how many resources the list holds.
std::size_t Bake(const BakeRequest& request);

}  // namespace kestrune::bake
