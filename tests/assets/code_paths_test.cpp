// Every resource path the game's code asks for must be in the baked set. The code is scanned for
// string literals that begin with "Images/", "Fonts/" or "Sounds/"; comments are skipped.
#include <fstream>
#include <set>
#include <sstream>

#include <gtest/gtest.h>

#include "engine/theme.hpp"
#include "engine/theme_sprites.hpp"
#include "engine/theme_table.hpp"
#include "tests/assets/baked_files.hpp"

namespace kestrune::bake::testing {
namespace {

namespace fs = std::filesystem;

// One resource path found in the code, with what Unmatched needs to judge it and to report it.
struct Literal {
    std::string text;
    std::string where;    // file:line
    bool joined = false;  // followed by `+`: the code appends to it, so it is a prefix
};

// A small C++ lexer: string and character literals, line and block comments, raw strings.
std::vector<Literal> ScanLiterals(const std::string& source, const std::string& name) {
    // Walks the source once with k as the position and line as the count of newlines passed. Each
    // branch consumes one whole token, so quotes inside comments and comment marks inside strings
    // are not taken for the real thing. Only ordinary string literals are collected; raw strings
    // and character literals are just stepped over.
    std::vector<Literal> found;
    int line = 1;
    size_t k = 0;
    // Looking ahead past the end gives a null character, so the two-character tests need no bounds
    // check of their own.
    auto at = [&](size_t i) { return i < source.size() ? source[i] : '\0'; };
    while (k < source.size()) {
        char c = source[k];
        if (c == '\n') {
            ++line;
            ++k;
        } else if (c == '/' && at(k + 1) == '/') {
            while (k < source.size() && source[k] != '\n')
                ++k;
        } else if (c == '/' && at(k + 1) == '*') {
            k += 2;
            // Newlines inside a block comment still count, or the places reported after it would
            // be too low.
            while (k < source.size() && !(source[k] == '*' && at(k + 1) == '/'))
                line += source[k++] == '\n';
            k += 2;
        } else if (c == 'R' && at(k + 1) == '"') {
            size_t open = source.find('(', k);
            if (open == std::string::npos) break;
            // A raw string ends only at its own delimiter: R"code( is closed by )code" and not by
            // a plain quote. The delimiter is the text between the opening quote and the
            // parenthesis.
            std::string close = ")" + source.substr(k + 2, open - k - 2) + "\"";
            size_t end = source.find(close, open);
            if (end == std::string::npos) break;
            for (size_t i = k; i < end; ++i)
                line += source[i] == '\n';
            k = end + close.size();
        } else if (c == '"' || c == '\'') {
            int start_line = line;
            std::string text;
            ++k;
            while (k < source.size() && source[k] != c && source[k] != '\n') {
                // A backslash is dropped and the character after it kept as it is, so \" adds a
                // quote to the text instead of ending the literal.
                if (source[k] == '\\' && k + 1 < source.size()) {
                    text += source[k + 1];
                    k += 2;
                } else {
                    text += source[k++];
                }
            }
            ++k;
            if (c == '"' && (text.starts_with("Images/") || text.starts_with("Fonts/") ||
                             text.starts_with("Sounds/"))) {
                // Closing parentheses are skipped along with blanks, so that
                // std::string("Images/a") + x counts as joined just as a bare literal followed by
                // + does.
                size_t next = source.find_first_not_of(" \t\r\n)", k);
                bool joined = next != std::string::npos && source[next] == '+';
                found.push_back({text, name + ":" + std::to_string(start_line), joined});
            }
        } else {
            ++k;
        }
    }
    return found;
}

std::vector<std::string> Unmatched(const std::vector<Literal>& literals,
                                   const std::vector<std::string>& paths) {
    // Gives the literals that no baked path satisfies, in the order they were found, each with its
    // place in the code.
    std::vector<std::string> missing;
    for (const Literal& literal : literals) {
        std::string text = literal.text;
        size_t brace = text.find('{');
        // A text is taken as the start of a path when code appends to it, when it holds a format
        // field, or when it ends in a way that calls for more. Otherwise it must be a whole path
        // or a folder.
        bool prefix = literal.joined || brace != std::string::npos || text.ends_with("_") ||
                      text.ends_with("/");
        // Only the part before the first field is known: "Images/theme_{0}/item_{1}_on" is
        // compared as "Images/theme_".
        if (brace != std::string::npos) text.resize(brace);
        bool ok = false;
        for (const std::string& path : paths) {
            // An exact path, a folder of frames, or the start of paths the code completes.
            if (path == text || path.starts_with(text + "/") ||
                (prefix && path.starts_with(text))) {
                ok = true;
                break;
            }
        }
        // The report shows the literal as written, not the part cut at the brace, so it can be
        // searched for in the code.
        if (!ok) missing.push_back(literal.where + " \"" + literal.text + "\"");
    }
    return missing;
}

TEST(CodePaths, ScannerReadsLiteralsAsTheCodeMeansThem) {
    const std::string source = R"code(
        // "Images/in_a_comment" is not code
        auto a = "Images/bt_spin";
        /* "Images/in_a_block"
           still a comment */
        auto b = std::string("Images/txt_bonus") + value + "x";
        auto c = std::format("Images/theme_{0}/item_{1}_on", theme, code);
        auto d = "say \"Images/quoted\" here";
        auto e = 'I';
    )code";
    std::vector<Literal> literals = ScanLiterals(source, "f.cpp");
    // Only a, b and c count. The two comments are skipped, the text of d begins with "say", and e
    // is a character literal.
    ASSERT_EQ(literals.size(), 3u);
    EXPECT_EQ(literals[0].text, "Images/bt_spin");
    EXPECT_EQ(literals[0].where, "f.cpp:3");
    EXPECT_FALSE(literals[0].joined);
    EXPECT_EQ(literals[1].text, "Images/txt_bonus");
    EXPECT_TRUE(literals[1].joined);
    EXPECT_EQ(literals[2].text, "Images/theme_{0}/item_{1}_on");

    const std::vector<std::string> paths = {"Images/bt_spin", "Images/txt_bonus8x",
                                            "Images/theme_x5/item_1_on", "Images/bonus_frame/00"};
    // The three pass in different ways: the first as an exact path, the second as the start of
    // "Images/txt_bonus8x", the third by its part before the brace.
    EXPECT_TRUE(Unmatched(literals, paths).empty());
    std::vector<Literal> wrong =
        ScanLiterals(R"("Images/bt_spn"; "Images/bonus_frame"; "Images/tx_";)", "g.cpp");
    // "Images/bonus_frame" passes as a folder because "Images/bonus_frame/00" lies in it.
    // "Images/tx_" is a prefix, yet it fails, since "Images/txt_bonus8x" has a t where the
    // underscore should be.
    EXPECT_EQ(Unmatched(wrong, paths),
              (std::vector<std::string>{"g.cpp:1 \"Images/bt_spn\"", "g.cpp:1 \"Images/tx_\""}));
}

TEST(CodePaths, EveryPathTheGameAsksForIsBaked) {
    std::vector<std::string> paths;
    // The manifest is kept in a variable because at() returns a reference into it, which the loop
    // goes on using.
    const nlohmann::json manifest = Manifest();
    for (const nlohmann::json& entry : manifest.at("resources"))
        paths.push_back(entry.at("path").get<std::string>());
    std::vector<Literal> literals;
    fs::path root = KESTRUNE_SOURCE_DIR;
    for (const char* folder : {"engine", "platform", "play", "session", "screens", "services"}) {
        // A recursive iterator throws on a folder that does not exist, so such a folder is passed
        // over.
        if (!fs::is_directory(root / folder)) continue;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root / folder)) {
            std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() ||
                (ext != ".cpp" && ext != ".hpp" && ext != ".h" && ext != ".cc"))
                continue;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            // Names are given relative to the source root, so a failure reads like
            // "screens/x.cpp:12" on any machine.
            std::vector<Literal> found =
                ScanLiterals(text.str(), fs::relative(entry.path(), root).string());
            literals.insert(literals.end(), found.begin(), found.end());
        }
    }
    std::vector<std::string> missing = Unmatched(literals, paths);
    std::string list;
    for (const std::string& m : missing)
        list += "\n  " + m;
    EXPECT_TRUE(missing.empty()) << "resource paths in the code that the baked set lacks:" << list;
}

// The machines' own sprites are named by one set of functions rather than by literals, so the
// scan above sees only their common prefix; here every name they give is looked up whole.
TEST(CodePaths, EveryMachineSpriteTheGameNamesIsBaked) {
    // A set, unlike the list in the test above, because these names are complete and need only an
    // exact lookup.
    std::set<std::string> paths;
    const nlohmann::json manifest = Manifest();
    for (const nlohmann::json& entry : manifest.at("resources"))
        paths.insert(entry.at("path").get<std::string>());
    std::vector<std::string> missing;
    // Misses are gathered rather than failing at once, so one run names all of them. A symbol that
    // occurs several times on the strips can be listed several times.
    auto expect = [&](const std::string& path) {
        if (!paths.contains(path)) missing.push_back(path);
    };
    for (int number = 1; number <= THEME_COUNT; ++number) {
        const auto theme = static_cast<Theme>(number);
        const std::string_view name = ThemeName(theme);
        for (const std::string& path :
             {ThemeFolder(name), ThemeBackground(name), ThemeUpperBar(name), ThemeLowerBar(name),
              ThemePaytable(name)})
            expect(path);
        // The codes come from the strips themselves, so a code added to a strip needs both its
        // plain and its lit sprite in the baked set.
        for (const auto& strip : ThemeTableOf(theme).strips) {
            for (int32_t code : strip) {
                expect(SymbolSprite(name, code));
                expect(LitSymbolSprite(name, code));
            }
        }
    }
    // Only the bonus machine has a wheel.
    const std::string_view wheel = ThemeName(Theme::bigbonus);
    // Each value on the wheel is likewise looked up in a plain and a lit form.
    for (int32_t value : BONUS_WHEEL) {
        expect(WheelValueSprite(wheel, value));
        expect(LitWheelValueSprite(wheel, value));
    }
    std::string list;
    for (const std::string& m : missing)
        list += "\n  " + m;
    EXPECT_TRUE(missing.empty()) << "machine sprites the baked set lacks:" << list;
}

}  // namespace
}  // namespace kestrune::bake::testing
