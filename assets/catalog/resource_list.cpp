/*
 * Turns a text list of art and sound patterns into the full set of resources to make. Parsing
 * yields one record per entry line, with its size, border and section checked; expansion then
 * replaces the braces in its pattern, from left to right, with theme names, codes, bonus values or
 * plain choices. The leftmost brace varies slowest, and output follows the order of the list.
 * Parsing needs no themes, but expansion does, so the themes must be loaded before it. Malformed
 * input stops the work with an exception that names the line.
 */
#include "assets/catalog/resource_list.hpp"

#include <cctype>
#include <charconv>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace kestrune::bake {
namespace {

std::runtime_error LineError(int line, const std::string& what) {
    return std::runtime_error("resource list line " + std::to_string(line) + ": " + what);
}

// Succeeds just when the whole text is a number: "12a" and an empty text fail, "-3" passes, so
// callers check the range themselves. After a failure value may still have changed, as "12a"
// stores 12.
bool ParseInt(std::string_view text, int& value) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t next = text.find(separator, start);
        // Empty parts are kept, so "a||b" gives three. At the last part next is npos and the
        // length is huge, which substr cuts to the end of the text.
        parts.emplace_back(text.substr(start, next - start));
        if (next == std::string_view::npos) return parts;
        start = next + 1;
    }
}

// Fills one brace's choices; theme-bound braces come back empty and are handled by the caller.
std::vector<std::string> Choices(const std::string& inner, int line) {
    // A bar wins over dots, so "1..3|x" is two literal choices and not a range.
    if (inner.find('|') != std::string::npos) return Split(inner, '|');
    size_t dots = inner.find("..");
    if (dots == std::string::npos) throw LineError(line, "unknown brace {" + inner + "}");
    std::string low = inner.substr(0, dots);
    std::string high = inner.substr(dots + 2);
    int a = 0;
    int b = 0;
    // Both ends are included, so at most 1000 numbers pass: 0..999 is accepted, 0..1000 is not.
    if (!ParseInt(low, a) || !ParseInt(high, b) || a > b || b - a > 999)
        throw LineError(line, "bad range {" + inner + "}");
    // A leading zero in the low end sets the width: "098..101" gives 098, 099, 100, 101, while
    // "8..10" stays unpadded.
    bool padded = low.size() > 1 && low[0] == '0';
    std::vector<std::string> choices;
    for (int n = a; n <= b; ++n) {
        std::string digits = std::to_string(n);
        if (padded && digits.size() < low.size()) digits.insert(0, low.size() - digits.size(), '0');
        choices.push_back(digits);
    }
    return choices;
}

// Handles the first brace of rest and calls itself on the tail once per choice. partial holds the
// path and the choices made so far, and it is passed by value so that branches don't disturb one
// another. Without a brace left, the resource is complete.
void Expand(const ResourceLine& line, const std::string& rest, Resource partial,
            const std::vector<ThemeArt>& themes, std::vector<Resource>& out) {
    size_t open = rest.find('{');
    if (open == std::string::npos) {
        partial.path += rest;
        out.push_back(std::move(partial));
        return;
    }
    size_t close = rest.find('}', open);
    if (close == std::string::npos) throw LineError(line.line_number, "unclosed brace");
    std::string head = rest.substr(0, open);
    std::string inner = rest.substr(open + 1, close - open - 1);
    std::string tail = rest.substr(close + 1);
    partial.path += head;
    // Copies partial instead of moving it, because one brace calls this several times from the
    // same starting point.
    auto emit = [&](const std::string& text, auto&& adjust) {
        Resource next = partial;
        next.path += text;
        adjust(next);
        Expand(line, tail, std::move(next), themes, out);
    };
    if (inner == "theme") {
        for (size_t t = 0; t < themes.size(); ++t)
            emit(themes[t].name, [&](Resource& r) { r.theme = static_cast<int>(t); });
    } else if (inner == "code" || inner == "bonus") {
        // Codes and bonus values belong to a theme, so the index must have been set by an earlier
        // brace; this also guards the lookup below.
        if (partial.theme < 0)
            throw LineError(line.line_number, "{" + inner + "} needs a {theme} before it");
        const ThemeArt& theme = themes[static_cast<size_t>(partial.theme)];
        if (inner == "code") {
            for (const auto& entry : theme.symbols) {
                int code = entry.first;  // a named copy: lambdas may not capture structured
                                         // bindings in C++20
                emit(std::to_string(code), [&](Resource& r) { r.code = code; });
            }
        } else {
            std::vector<int> values = theme.bonus;
            // A bonus value may occur more than once but must give one resource, or two would
            // share a path: 5, 10, 5 yields 5, then 10.
            std::vector<int> seen;
            for (int value : values) {
                bool repeated = false;
                for (int s : seen)
                    repeated = repeated || s == value;
                if (repeated) continue;
                seen.push_back(value);
                emit(std::to_string(value), [&](Resource& r) { r.code = value; });
            }
        }
    } else {
        // With several such braces the last one wins in variant: "{a|b}_{1..2}" leaves "1" or "2"
        // there, though the path holds both.
        for (const std::string& choice : Choices(inner, line.line_number))
            emit(choice, [&](Resource& r) { r.variant = choice; });
    }
}

}  // namespace

std::vector<ResourceLine> ParseResourceList(const std::string& text) {
    std::vector<ResourceLine> lines;
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    std::string section = "common";
    while (std::getline(in, raw)) {
        ++number;
        // A heading is also a comment, so it is read before the comment is stripped. It applies to
        // the entries that follow until the next heading.
        size_t heading = raw.find("# ---");
        if (heading != std::string::npos) {
            std::string name = raw.substr(heading + 5);
            size_t end = name.find(" ---");
            name = name.substr(0, end);
            // "buttons, pop-ups and plates" -> "buttons_pop_ups_and_plates": a plain file name.
            section.clear();
            for (char c : name) {
                bool word = std::isalnum(static_cast<unsigned char>(c)) != 0;
                if (word)
                    section += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                else if (!section.empty() && section.back() != '_')
                    section += '_';
            }
            while (!section.empty() && section.back() == '_')
                section.pop_back();
            if (section.empty()) section = "common";
        }
        size_t hash = raw.find('#');
        if (hash != std::string::npos) raw.erase(hash);
        std::istringstream words(raw);
        std::vector<std::string> fields;
        for (std::string word; words >> word;)
            fields.push_back(word);
        // Blank and comment lines are skipped after being counted, so error messages match the
        // line numbers in the file.
        if (fields.empty()) continue;
        ResourceLine line;
        line.line_number = number;
        line.section = section;
        line.pattern = fields[0];
        if (fields.size() < 2) throw LineError(number, "missing kind");
        const std::string& kind = fields[1];
        if (kind == "sprite") {
            line.kind = ResourceKind::Sprite;
            if (fields.size() < 3 || fields.size() > 4)
                throw LineError(number, "a sprite needs WIDTHxHEIGHT and an optional border");
            std::vector<std::string> size = Split(fields[2], 'x');
            if (size.size() != 2 || !ParseInt(size[0], line.width) ||
                !ParseInt(size[1], line.height) || line.width < 1 || line.height < 1 ||
                line.width > 4096 || line.height > 4096)
                throw LineError(number, "bad size " + fields[2]);
            if (fields.size() == 4) {
                std::vector<std::string> border = Split(fields[3], ',');
                if (border.size() != 4) throw LineError(number, "a border has four numbers");
                for (size_t k = 0; k < 4; ++k)
                    if (!ParseInt(border[k], line.border[k]) || line.border[k] < 0)
                        throw LineError(number, "bad border " + fields[3]);
                // The order is left, bottom, right, top, so 0 and 2 share the width and 1 and 3
                // the height. A sum equal to the size is allowed.
                if (line.border[0] + line.border[2] > line.width ||
                    line.border[1] + line.border[3] > line.height)
                    throw LineError(number, "border wider than the sprite");
            }
        } else if (kind == "font" || kind == "sound") {
            line.kind = kind == "font" ? ResourceKind::Font : ResourceKind::Sound;
            if (fields.size() != 2) throw LineError(number, kind + " takes no size");
        } else {
            throw LineError(number, "unknown kind " + kind);
        }
        lines.push_back(line);
    }
    return lines;
}

std::vector<ResourceLine> ReadResourceList(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    std::stringstream text;
    text << in.rdbuf();
    return ParseResourceList(text.str());
}

// The seed keeps the unexpanded pattern, while theme and code stay at -1 until a brace sets them.
// Equal paths from different lines are not merged.
std::vector<Resource> ExpandResources(const std::vector<ResourceLine>& lines,
                                      const std::vector<ThemeArt>& themes) {
    std::vector<Resource> out;
    for (const ResourceLine& line : lines) {
        Resource seed;
        seed.pattern = line.pattern;
        seed.kind = line.kind;
        seed.width = line.width;
        seed.height = line.height;
        seed.border = line.border;
        seed.section = line.section;
        Expand(line, line.pattern, seed, themes, out);
    }
    return out;
}

// Adds the extension by kind alone; a font gets ".ttf" here.
std::string FileFor(const Resource& resource) {
    switch (resource.kind) {
        case ResourceKind::Sprite:
            return resource.path + ".png";
        case ResourceKind::Sound:
            return resource.path + ".wav";
        case ResourceKind::Font:
            return resource.path + ".ttf";
    }
    return resource.path;
}

}  // namespace kestrune::bake
