/*
 * Works out ahead of time what each evaluated payline pays, by running the rule chain over the
 * symbol combinations the strips can show, so that a spin only adds three numbers and reads one
 * entry. BuildLineTables gathers each reel's symbols, turns every key back into windows with
 * WindowOfKeyPart for EvaluateLine, then gives each real stop the key parts, made by KeyPart, that
 * lead to those entries. The encoding in KeyPart and the decoding in WindowOfKeyPart must stay
 * exact inverses, or spins read another combination's pay. With enough paylines, MarkWinningLines
 * runs last, over the finished stops and entries.
 */
#include "engine/line_table.hpp"

#include <algorithm>

#include "engine/machine_tables.hpp"
#include "engine/reel_window.hpp"
#include "engine/spin_state.hpp"
#include "engine/symbol_code.hpp"
#include "engine/win_evaluation.hpp"

namespace kestrune {

namespace {

// Rows of a window in the key of a wildcherry reel: none, 0, 1, 2.
constexpr int32_t CHERRY_ROWS = 4;
constexpr int32_t WILD_CHERRY = 1;

// Gives -1 when the window holds no cherry, so adding 1 to the result makes a digit from 0 to 3
// for the key.
int32_t LowestCherryRow(const std::array<int32_t, 3>& window) {
    for (int32_t row = 0; row < 3; ++row) {
        if (window[static_cast<size_t>(row)] == WILD_CHERRY) return row;
    }
    return -1;
}

// The position of a symbol in this sorted list without duplicates is its digit in the line key, so
// the list must not change once keys are made from it.
std::vector<int32_t> SymbolsOfStrip(const std::vector<int32_t>& strip) {
    std::vector<int32_t> symbols;
    for (int32_t code : strip)
        symbols.push_back(SymbolOf(code));
    std::sort(symbols.begin(), symbols.end());
    symbols.erase(std::unique(symbols.begin(), symbols.end()), symbols.end());
    return symbols;
}

// A window that shows, for key part `part` of reel r, its symbol in `row` (and on wildcherry
// its cherry in the lowest row the key names); nothing when no window can show both.
bool WindowOfKeyPart(const LineTables& lines, size_t reel, int32_t part, int32_t row,
                     std::array<int32_t, 3>& window) {
    // Undoes KeyPart's packing: on wildcherry, part 6 is symbol index 6 / 4 = 1 with remainder 2,
    // so the lowest cherry is in row 2 - 1 = 1. Elsewhere the part is the symbol index itself.
    const int32_t per_symbol = lines.window_cherry ? CHERRY_ROWS : 1;
    const int32_t symbol = lines.symbols[reel][static_cast<size_t>(part / per_symbol)];
    window = {0, 0, 0};
    window[static_cast<size_t>(row)] = symbol;
    if (!lines.window_cherry) return true;
    const int32_t cherry = part % per_symbol - 1;
    if (cherry >= 0 && cherry != row) window[static_cast<size_t>(cherry)] = WILD_CHERRY;
    // Refuses contradictory parts: a cherry named in the payline's row while another symbol stands
    // there, or a cherry symbol in that row below the row the key names as lowest.
    return LowestCherryRow(window) == cherry && window[static_cast<size_t>(row)] == symbol;
}

// For every three stops, the evaluated paylines that win there in some variant.
void MarkWinningLines(LineTables& lines, int32_t evaluated, size_t variants) {
    // Default entry to compare against. The multiplier is left out of the comparison, so an entry
    // that differs in nothing else counts as no win.
    const LineEntry nothing;
    const size_t places = lines.stops[0].size() * lines.stops[1].size() * lines.stops[2].size();
    lines.winning_lines.assign(places, 0);
    for (const ReelStop& a : lines.stops[0]) {
        for (const ReelStop& b : lines.stops[1]) {
            for (const ReelStop& c : lines.stops[2]) {
                uint32_t won = 0;
                // The bits of all variants are merged, so one mask stays valid whichever
                // multiplier a spin is paid with; a line marked for another variant merely reads
                // an empty entry.
                for (size_t v = 0; v < variants; ++v) {
                    const LineEntry* variant =
                        lines.entries.data() + v * static_cast<size_t>(lines.variant_size);
                    for (size_t l = 0; l < static_cast<size_t>(evaluated); ++l) {
                        const LineEntry& entry = variant[a.key[l] + b.key[l] + c.key[l]];
                        const bool wins = entry.payout != 0 || entry.kind != nothing.kind ||
                                          entry.marks != nothing.marks;
                        won |= static_cast<uint32_t>(wins) << l;
                    }
                }
                lines.winning_lines[static_cast<size_t>(a.place + b.place + c.place)] =
                    static_cast<uint16_t>(won);
            }
        }
    }
}

}  // namespace

int32_t LineTables::KeyPart(int32_t reel, int32_t code,
                            const std::array<int32_t, 3>& window) const {
    const auto& alphabet = symbols[static_cast<size_t>(reel)];
    const auto found = std::find(alphabet.begin(), alphabet.end(), SymbolOf(code));
    if (found == alphabet.end()) return -1;
    int32_t part = static_cast<int32_t>(found - alphabet.begin());
    // The cherry row becomes the low digit: symbol index 1 with its lowest cherry in the centre
    // row gives 1 * 4 + 1 + 1 = 6.
    if (window_cherry) part = part * CHERRY_ROWS + LowestCherryRow(window) + 1;
    return part * stride[static_cast<size_t>(reel)];
}

LineTables BuildLineTables(const MachineTables& tables, Theme theme) {
    LineTables lines;
    // An early return leaves the theme at 0 and no variants, so Variant finds nothing and the rule
    // chains pay.
    if (!IsThemeNumber(static_cast<int32_t>(theme))) return lines;
    for (const auto& strip : tables.REEL) {
        if (strip.empty()) return lines;
    }
    // A copy, because the rule chain reads MULTIPLE from the tables and the loop below changes it
    // for each variant.
    MachineTables work = tables;
    work._theme = theme;

    lines.window_cherry = theme == Theme::wildcherry;
    const int32_t per_symbol = lines.window_cherry ? CHERRY_ROWS : 1;
    std::array<int32_t, 3> parts{};
    for (size_t r = 0; r < 3; ++r) {
        lines.symbols[r] = SymbolsOfStrip(tables.REEL[r]);
        parts[r] = static_cast<int32_t>(lines.symbols[r].size()) * per_symbol;
    }
    // Mixed-radix weights that give each combination its own key. With 5, 4 and 6 parts the
    // strides are 24, 6 and 1, and parts 2, 3 and 5 make key 48 + 18 + 5 = 71; the division and
    // remainders below recover them as 71 / 24 = 2, 71 / 6 % 4 = 3 and 71 % 6 = 5.
    lines.stride = {parts[1] * parts[2], parts[2], 1};
    lines.combinations = parts[0] * parts[1] * parts[2];

    SpinState scratch;
    std::vector<int32_t> multiples = {tables.MULTIPLE};
    if (theme == Theme::bigbonus) {
        for (int32_t value : tables.BONUS) {
            // The limit keeps the copy into the fixed `multiples` array within bounds. A wheel
            // value left out has no variant and is paid by the rule chain.
            if (multiples.size() < LineTables::MAX_VARIANTS &&
                std::find(multiples.begin(), multiples.end(), value) == multiples.end()) {
                multiples.push_back(value);
            }
        }
    }

    // Each payline's answers for every variant; paylines that answer alike share a table.
    const int32_t evaluated = std::clamp(tables._payline, 0, MAX_PAYLINES);
    const auto combinations = static_cast<size_t>(lines.combinations);
    std::vector<std::vector<LineEntry>> classes;
    for (int32_t l = 0; l < evaluated; ++l) {
        const auto& rows = tables.paylines[static_cast<size_t>(l)];
        std::vector<LineEntry> answers;
        answers.reserve(multiples.size() * combinations);
        for (int32_t multiple : multiples) {
            work.MULTIPLE = multiple;
            for (size_t key = 0; key < combinations; ++key) {
                const std::array<int32_t, 3> part = {
                    static_cast<int32_t>(key) / lines.stride[0],
                    static_cast<int32_t>(key) / lines.stride[1] % parts[1],
                    static_cast<int32_t>(key) % parts[2]};
                bool shown = true;
                for (size_t r = 0; r < 3; ++r) {
                    // The operator does not short-circuit, so all three scratch windows are
                    // rewritten for each key and nothing lingers from the one before. A
                    // combination that cannot be shown keeps the default entry, which holds its
                    // place in the table.
                    shown &= WindowOfKeyPart(lines, r, part[r], rows[r], scratch.reel_item[0][r]);
                }
                // The key names the symbol as it stands after the nudge, so the made-up windows
                // must be read without one.
                scratch.reel_adjust[0] = {0, 0, 0};
                LineEntry entry;
                if (shown) {
                    const LineWin win = EvaluateLine(work, scratch, 0, l, 1);
                    entry = {win.payout, static_cast<float>(win.multiplier), win.kind, win.marks};
                }
                answers.push_back(entry);
            }
        }
        const auto same = std::find(classes.begin(), classes.end(), answers);
        const auto index = static_cast<int32_t>(same - classes.begin());
        if (same == classes.end()) classes.push_back(std::move(answers));
        lines.line_offset[static_cast<size_t>(l)] = index * lines.combinations;
    }

    lines.variant_size = static_cast<int32_t>(classes.size()) * lines.combinations;
    lines.entries.resize(multiples.size() * static_cast<size_t>(lines.variant_size));
    for (size_t c = 0; c < classes.size(); ++c) {
        // Entries are laid out by variant, then class, then key. With 2 variants, 2 classes and
        // 120 combinations, a variant takes 240 entries and class 1 of variant 1 starts at 240 +
        // 120 = 360.
        for (size_t v = 0; v < multiples.size(); ++v) {
            std::copy_n(classes[c].begin() + static_cast<std::ptrdiff_t>(v * combinations),
                        combinations,
                        lines.entries.begin() +
                            static_cast<std::ptrdiff_t>(
                                v * static_cast<size_t>(lines.variant_size) + c * combinations));
        }
    }
    // Every stop as GetItem fills it, with its part of each payline's place.
    const std::array<size_t, 3> place_stride = {tables.REEL[1].size() * tables.REEL[2].size(),
                                                tables.REEL[2].size(), 1};
    for (int32_t r = 0; r < 3; ++r) {
        const auto i = static_cast<size_t>(r);
        for (int32_t s = 0; s < static_cast<int32_t>(tables.REEL[i].size()); ++s) {
            // GetItem takes the stop from the state, so it has to be set there before the call.
            scratch.reel_index[0][i] = s;
            GetItem(work, scratch, 0, r);
            ReelStop stop;
            stop.window = scratch.reel_item[0][i];
            stop.adjust = scratch.reel_adjust[0][i];
            for (int32_t l = 0; l < evaluated; ++l) {
                const auto li = static_cast<size_t>(l);
                const int32_t row = tables.paylines[li][i];
                // The payline's table offset goes into reel 0's part alone, so the sum of the
                // three parts contains it exactly once.
                stop.key[li] = lines.KeyPart(r, CodeAfterNudge(scratch, 0, r, row), stop.window) +
                               (r == 0 ? lines.line_offset[li] : 0);
            }
            // With strips of 20 stops the weights are 400, 20 and 1, so stops 2, 3 and 4 add up to
            // place 864.
            stop.place = static_cast<int32_t>(static_cast<size_t>(s) * place_stride[i]);
            stop.centre = CodeAfterNudge(scratch, 0, r, 1);
            lines.stops[i].push_back(stop);
        }
    }
    // Needs both the stops and the entries filled above. With fewer paylines the masks stay empty
    // and WinningLines answers with every evaluated line.
    if (evaluated >= LineTables::WINNING_LINES_FROM) {
        MarkWinningLines(lines, evaluated, multiples.size());
    }

    std::copy(multiples.begin(), multiples.end(), lines.multiples.begin());
    lines.variants = static_cast<int32_t>(multiples.size());
    for (size_t r = 0; r < 3; ++r)
        lines.stop_count[r] = static_cast<uint32_t>(lines.stops[r].size());
    lines.theme = theme;
    lines.paylines = tables.PAYLINES;
    // Stored unclamped, since it is later compared with _payline itself; the readers that count
    // lines by it clamp it again.
    lines.evaluated = tables._payline;
    return lines;
}

}  // namespace kestrune
