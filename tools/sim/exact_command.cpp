/*
 * Computes the exact sheets of the chosen machines and renders them for people or for programs.
 * ParseThemesArgument turns the option into a list of themes, ExactSheets computes one sheet for
 * each in the same order, and ExactText or ExactJson prints that list. The text goes through
 * Percent, OneIn and Grouped and is rounded, while the JSON keeps the raw numbers, with rates as
 * fractions of 1. No state is kept between calls.
 */
#include "tools/sim/exact_command.hpp"

#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "tools/sim/sim_commands.hpp"

namespace kestrune::sim {

namespace {

// The format must take exactly one double; a result over 63 characters would be cut to fit the
// buffer.
std::string Format(const char* format, double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

// Text already as wide as the column is returned whole, so a long value pushes the rest of its
// line to the right instead of losing characters.
std::string Padded(std::string text, size_t width, bool right = true) {
    if (text.size() >= width) return text;
    const std::string pad(width - text.size(), ' ');
    return right ? pad + text : text + pad;
}

}  // namespace

std::string Percent(double share) {
    const double percent = share * 100;
    if (percent == 0) return "0 %";
    // Three decimals can show nothing smaller than 0.001, so smaller shares switch to powers of
    // ten: 0.12345 gives "12.345 %", 0.000001 gives "1.00e-04 %".
    if (std::fabs(percent) >= 0.001) return Format("%.3f %%", percent);
    return Format("%.2e %%", percent);
}

std::string OneIn(double probability) {
    if (probability <= 0) return "never";
    const double n = 1 / probability;
    // Common events keep two decimals, since rounding would distort them: 0.3 gives "1 in 3.33".
    // From 100 on a whole number is close enough.
    if (n < 100) return "1 in " + Format("%.2f", n);
    return "1 in " + Grouped(static_cast<int64_t>(std::llround(n)));
}

std::string Grouped(int64_t value) {
    std::string digits = std::to_string(value < 0 ? -value : value);
    // Commas go in from the right, so the positions still to be visited do not shift: 1234567
    // becomes 1234,567 at i = 7, then 1,234,567 at i = 4, and i = 1 ends the loop. The sign is
    // added afterwards so that it is not counted as a digit.
    for (size_t i = digits.size(); i > 3; i -= 3)
        digits.insert(i - 3, ",");
    return value < 0 ? "-" + digits : digits;
}

Result<std::vector<Theme>> ParseThemesArgument(const std::string& name) {
    if (name == "all") {
        std::vector<Theme> themes;
        // Themes are numbered from 1, so the loop includes THEME_COUNT itself.
        for (int32_t n = 1; n <= THEME_COUNT; ++n)
            themes.push_back(static_cast<Theme>(n));
        return themes;
    }
    return ParseThemeArgument(name).map([](Theme theme) { return std::vector<Theme>{theme}; });
}

std::vector<ExactSheet> ExactSheets(const std::vector<Theme>& themes, LuckMode luck, int32_t bet) {
    std::vector<ExactSheet> sheets;
    for (Theme theme : themes) {
        // The luck percentage is looked up for each theme, because the same mode can mean a
        // different lb on another machine.
        const auto lb = FixedLuck(theme, luck);
        if (!lb) throw std::invalid_argument("--luck must be base or streak for exact figures");
        sheets.push_back(ComputeExactSheet(theme, *lb, bet));
    }
    return sheets;
}

std::string ExactText(const std::vector<ExactSheet>& sheets, LuckMode luck) {
    std::string text;
    // The heading below reads the bet from the first sheet, so an empty list has to leave here. It
    // also relies on all sheets sharing one bet, as those from ExactSheets do.
    if (sheets.empty()) return text;
    text += "exact figures, " + std::string(LuckModeName(luck)) + " luck, bet " +
            Grouped(sheets.front().bet) + " a machine (returns per credit staked)\n\n";
    text += "theme          lb        rtp   hit freq   volatility   max win\n";
    // The widths 13, 4, 11, 11, 13 and 10 match the heading above; change both together. The win
    // is divided as double so that it rounds: 1,000 on a stake of 150 prints 7x, where integer
    // division would give 6x.
    for (const ExactSheet& s : sheets) {
        text +=
            Padded(std::string(ThemeName(s.theme)), 13, false) + Padded(std::to_string(s.lb), 4) +
            Padded(Percent(s.rtp), 11) + Padded(Percent(s.hit_rate), 11) +
            Padded(Format("%.3f", s.sd), 13) +
            Padded(Format("%.0fx", static_cast<double>(s.max_win) / static_cast<double>(s.stake)),
                   10) +
            "\n";
    }
    for (const ExactSheet& s : sheets) {
        text += "\n" + std::string(ThemeName(s.theme)) + " (lb " + std::to_string(s.lb) +
                ", stake " + Grouped(s.stake) + ")\n";
        text += "  rtp              " + Percent(s.rtp) + "\n";
        text += "  hit frequency    " + Percent(s.hit_rate) + " (" + OneIn(s.hit_rate) + ")\n";
        text += "  volatility (sd)  " + Format("%.3f", s.sd) + " stakes\n";
        text += "  max win          " + Grouped(s.max_win) + " (" +
                Format("%.0f", static_cast<double>(s.max_win) / static_cast<double>(s.stake)) +
                " stakes)\n";
        if (s.bonus_rate > 0) {
            text +=
                "  bonus wheel      " + Percent(s.bonus_rate) + " (" + OneIn(s.bonus_rate) + ")\n";
        }
        text += "  win kind                      probability        frequency   rtp share\n";
        // Kinds are numbered from 1 and index the arrays directly, so slot 0 is not printed.
        for (int32_t k = 1; k <= TYPES_COUNT; ++k) {
            const auto kind = static_cast<Types>(k);
            const double p = s.kind_probability[static_cast<size_t>(k)];
            // Both figures must be zero to drop a kind. Probability counts spins by their best
            // payline but the return counts paylines, so a kind that pays only beside a better
            // line has a return with probability 0, and its frequency reads "never".
            if (p == 0 && s.kind_return[static_cast<size_t>(k)] == 0) continue;
            text += "  " + Padded(std::string(TypesName(kind)), 24, false) +
                    Padded(Percent(p), 17) + Padded(OneIn(p), 17) +
                    Padded(kind == Types::none ? "" : Percent(s.KindShare(kind)), 12) + "\n";
        }
        text += "  return band                   probability        frequency\n";
        // Bands with no probability are printed too, so every machine shows the same rows.
        for (int32_t b = 0; b < RETURN_BANDS; ++b) {
            const double p = s.band_probability[static_cast<size_t>(b)];
            text += "  " +
                    Padded(std::string(RETURN_BAND_NAMES[static_cast<size_t>(b)]), 24, false) +
                    Padded(Percent(p), 17) + Padded(OneIn(p), 17) + "\n";
        }
    }
    return text;
}

nlohmann::json SheetJson(const ExactSheet& s) {
    nlohmann::json kinds = nlohmann::json::object();
    for (int32_t k = 1; k <= TYPES_COUNT; ++k) {
        const auto kind = static_cast<Types>(k);
        const auto i = static_cast<size_t>(k);
        // Leaves out the same kinds as ExactText, so a reader of the JSON must expect missing
        // keys.
        if (s.kind_probability[i] == 0 && s.kind_return[i] == 0) continue;
        kinds[std::string(TypesName(kind))] = {{"probability", s.kind_probability[i]},
                                               {"return", s.kind_return[i]},
                                               {"rtp_share", s.KindShare(kind)}};
    }
    nlohmann::json bands = nlohmann::json::object();
    for (int32_t b = 0; b < RETURN_BANDS; ++b) {
        const auto i = static_cast<size_t>(b);
        bands[std::string(RETURN_BAND_NAMES[i])] = s.band_probability[i];
    }
    // A braced list of pairs that each start with a string becomes a JSON object. The library
    // sorts object keys by name, so the order written here, and that of the bands, is not the
    // order printed.
    return {{"theme", ThemeName(s.theme)},
            {"lb", s.lb},
            {"bet", s.bet},
            {"stake", s.stake},
            {"rtp", s.rtp},
            {"hit_rate", s.hit_rate},
            {"sd", s.sd},
            {"max_win", s.max_win},
            {"bonus_rate", s.bonus_rate},
            {"kinds", kinds},
            {"bands", bands}};
}

nlohmann::json ExactJson(const std::vector<ExactSheet>& sheets, LuckMode luck) {
    nlohmann::json machines = nlohmann::json::array();
    for (const ExactSheet& s : sheets)
        machines.push_back(SheetJson(s));
    // An empty list is allowed here and gives bet 0 with an empty array.
    return {{"luck", LuckModeName(luck)},
            {"bet", sheets.empty() ? 0 : sheets.front().bet},
            {"machines", machines}};
}

// The return bands are spelled out by hand in this text, while the sheets print RETURN_BAND_NAMES,
// so a change to the bands has to be made here too.
std::string ExactFiguresHelp() {
    return "Figures (per spin of all the machine's reel sets, against the whole stake):\n"
           "  rtp            expected win per credit staked\n"
           "  hit frequency  share of spins that win anything\n"
           "  volatility     standard deviation of one spin's win, in stakes\n"
           "  max win        the largest win a spin can pay, in credits and stakes\n"
           "  bonus wheel    share of spins that start the bonus wheel (bigbonus)\n"
           "  win kind       probability: share of spins whose best payline is of that kind\n"
           "  rtp share      share of the return paid by paylines of that kind\n"
           "  frequency      one spin in N has it, on average\n"
           "  return band    share of spins winning 0, under 1x, 1-2x, 2-5x, 5-20x, 20-100x or "
           "100x+ the stake\n"
           "Luck: base is the machine's own luck percentage, streak adds its streak bonus (a\n"
           "returning player either way). Every draw of a spin is followed with its probability;\n"
           "nothing is sampled.";
}

}  // namespace kestrune::sim
