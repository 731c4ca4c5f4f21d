#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace kestrune::bake {

// The colours and mood of one machine, as "#rrggbb" texts.
struct Palette {
    std::string sky;     // main background colour
    std::string deep;    // the darkest shade, vignette and shadows
    std::string accent;  // titles and trims
    std::string neon;    // tubes and lit edges
    std::string bar;     // the bars' fill unless a symbol names its own colour
    std::string metal;   // "gold" or "chrome": frames and bars
    std::string glow;    // halo of lit symbols
};

// What one strip code looks like.
struct SymbolArt {
    std::string kind;   // "blank", "wild", "seven", "bar", "cherry"
    std::string label;  // wild multiplier ("3X") or "WILD"; a labelled cherry is a wild cherry
    std::string style;  // wilds: "badge", "diamond", "star", "cherry"
    std::string color;  // sevens: "red", "white", "blue"; bars: an optional own colour
    int count = 0;      // bars: 1, 2 or 3
};

// One line of the printed paytable: three cells and the payout entry it pays.
struct PayRow {
    std::array<std::string, 3>
        cells;  // a code in decimal, or "any", "any7", "anybar", "mixed", "red", "white", "blue"
    int index = 0;  // entry of the payout factors
    std::string note;
};

struct ThemeArt {
    std::string name;
    std::string title;
    std::string subtitle;
    std::string motif;
    Palette palette;
    std::vector<double> payout;
    std::vector<int> bonus;            // wheel values, empty without a wheel
    std::map<int, SymbolArt> symbols;  // every code on the strips, in code order
    std::vector<PayRow> rows;
    std::vector<std::string> rules;
    double top_prize = 0;  // the most one line pays, when it is not the first payout entry
};

// Reads the machines' art data; throws std::runtime_error with the reason on a bad file.
std::vector<ThemeArt> LoadThemeArt(const std::filesystem::path& file);

}  // namespace kestrune::bake
