/*
 * Loads the slot machine themes from a JSON file into the records that the drawing and the
 * resource expansion use. One call reads the file, walks its themes in order and builds each from
 * its palette, payouts, symbols and paytable rows. Checks run while reading, and the first bad
 * entry abandons the whole load. Payouts are read before the rows because the rows refer to them
 * by index.
 */
#include "assets/catalog/theme_art.hpp"

#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace kestrune::bake {
namespace {

using nlohmann::json;

// The fallback stands in for a missing key alone: an empty text is returned as it is, and a null
// or a number throws.
std::string Text(const json& node, const char* key, const std::string& fallback = "") {
    auto it = node.find(key);
    if (it == node.end()) return fallback;
    if (!it->is_string()) throw std::runtime_error(std::string("field ") + key + " is not a text");
    return it->get<std::string>();
}

SymbolArt ReadSymbol(const json& node) {
    SymbolArt art;
    art.kind = Text(node, "kind");
    art.label = Text(node, "label");
    art.style = Text(node, "style", "badge");
    art.color = Text(node, "color");
    art.count = node.value("count", 0);
    // These must match the kinds DrawSymbol handles. A missing kind reads as an empty text and is
    // rejected here.
    static const std::array<const char*, 5> KINDS = {"blank", "wild", "seven", "bar", "cherry"};
    bool known = false;
    for (const char* kind : KINDS)
        known = known || art.kind == kind;
    if (!known) throw std::runtime_error("unknown symbol kind \"" + art.kind + "\"");
    if (art.kind == "bar" && (art.count < 1 || art.count > 3))
        throw std::runtime_error("a bar symbol needs a count of 1 to 3");
    return art;
}

std::string CellText(const json& cell) {
    if (cell.is_number_integer()) return std::to_string(cell.get<int>());
    if (cell.is_string()) return cell.get<std::string>();
    throw std::runtime_error("a paytable cell is neither a code nor a word");
}

ThemeArt ReadTheme(const json& node) {
    ThemeArt theme;
    theme.name = Text(node, "name");
    if (theme.name.empty()) throw std::runtime_error("a machine without a name");
    theme.title = Text(node, "title", theme.name);
    theme.subtitle = Text(node, "subtitle");
    theme.motif = Text(node, "motif", "rays");
    const json& palette = node.at("palette");
    // Filled by position, so the order here must follow the fields of Palette; swapping two would
    // still compile.
    theme.palette = {Text(palette, "sky"),  Text(palette, "deep"), Text(palette, "accent"),
                     Text(palette, "neon"), Text(palette, "bar"),  Text(palette, "metal", "gold"),
                     Text(palette, "glow")};
    theme.payout = node.at("payout").get<std::vector<double>>();
    theme.bonus = node.value("bonus", std::vector<int>{});
    const json& symbols = node.at("symbols");
    for (auto it = symbols.begin(); it != symbols.end(); ++it) {
        int code = std::stoi(it.key());
        if (code < 0 || code > 99)
            throw std::runtime_error("symbol code out of range: " + it.key());
        // A pointer, so that "same" can redirect it: {"same": "3"} reads symbol 3 in its place and
        // ignores the entry's other fields. One step is followed, so the target must carry its own
        // kind.
        const json* source = &it.value();
        if (source->contains("same")) source = &symbols.at(source->at("same").get<std::string>());
        theme.symbols[code] = ReadSymbol(*source);
    }
    for (const json& row : node.at("rows")) {
        PayRow pay;
        const json& cells = row.at("c");
        if (!cells.is_array() || cells.size() != 3)
            throw std::runtime_error("a paytable row needs three cells");
        for (size_t k = 0; k < 3; ++k)
            pay.cells[k] = CellText(cells[k]);
        pay.index = row.at("i").get<int>();
        // With two payouts the valid indexes are 0 and 1; with none, any row is rejected.
        if (pay.index < 0 || pay.index >= static_cast<int>(theme.payout.size()))
            throw std::runtime_error("paytable row of " + theme.name +
                                     " names a payout entry that does not exist");
        pay.note = Text(row, "note");
        theme.rows.push_back(pay);
    }
    theme.rules = node.value("rules", std::vector<std::string>{});
    // Without an explicit top prize the first payout entry is used, or 0 when there are none.
    theme.top_prize = node.value("top_prize", theme.payout.empty() ? 0.0 : theme.payout[0]);
    return theme;
}

}  // namespace

std::vector<ThemeArt> LoadThemeArt(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    // The false turns off parse exceptions, so bad syntax comes back as a discarded value, tested
    // next.
    json document = json::parse(in, nullptr, false);
    if (document.is_discarded()) throw std::runtime_error(file.string() + " is not valid JSON");
    std::vector<ThemeArt> themes;
    // Errors thrown while reading don't know the file, so both handlers put its name in front.
    try {
        for (const json& node : document.at("themes"))
            themes.push_back(ReadTheme(node));
    } catch (const json::exception& error) {
        throw std::runtime_error(file.string() + ": " + error.what());
    } catch (const std::exception& error) {
        throw std::runtime_error(file.string() + ": " + error.what());
    }
    return themes;
}

}  // namespace kestrune::bake
