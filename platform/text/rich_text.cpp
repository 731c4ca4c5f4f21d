#include "platform/text/rich_text.hpp"

#include "platform/text/utf8.hpp"

namespace kestrune {
namespace {

enum class TagKind { Size, Color };

struct Token {
    std::string_view source{};  // the characters of the token as written
    bool is_tag = false;
    bool is_closing = false;
    TagKind kind = TagKind::Size;
    int size = 0;
    TextColor color{};
    bool is_matched = false;  // a tag that is part of a balanced pair
};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The longest tag, "<color=#rrggbbaa>", with room to spare. Looking no further for the
// closing '>' keeps a text full of '<' from being read again and again to its end.
constexpr size_t MAX_TAG_LENGTH = 32;

// Reads the tag that starts at text[0] == '<', filling `token`; false if it is not a tag.
bool ReadTag(std::string_view text, Token& token) {
    const size_t end = text.substr(0, MAX_TAG_LENGTH).find('>');
    if (end == std::string_view::npos) return false;
    const std::string_view inside = text.substr(1, end - 1);
    token.source = text.substr(0, end + 1);
    token.is_tag = true;
    if (inside == "/size" || inside == "/color") {
        token.is_closing = true;
        token.kind = inside == "/size" ? TagKind::Size : TagKind::Color;
        return true;
    }
    if (inside.starts_with("size=")) {
        const std::string_view digits = inside.substr(5);
        if (digits.empty() || digits.size() > 4) return false;
        int value = 0;
        for (char c : digits) {
            if (c < '0' || c > '9') return false;
            value = value * 10 + (c - '0');
        }
        if (value < 1 || value > RICH_TEXT_MAX_SIZE) return false;
        token.kind = TagKind::Size;
        token.size = value;
        return true;
    }
    if (inside.starts_with("color=")) {
        const std::optional<TextColor> color = ParseHexColor(inside.substr(6));
        if (!color) return false;
        token.kind = TagKind::Color;
        token.color = *color;
        return true;
    }
    return false;
}

std::vector<Token> Tokenize(std::string_view text) {
    std::vector<Token> tokens;
    size_t plain_start = 0;
    size_t i = 0;
    auto flush_plain = [&](size_t until) {
        if (until > plain_start)
            tokens.push_back({.source = text.substr(plain_start, until - plain_start)});
    };
    while (i < text.size()) {
        Token tag;
        if (text[i] == '<' && ReadTag(text.substr(i), tag)) {
            flush_plain(i);
            tokens.push_back(tag);
            i += tag.source.size();
            plain_start = i;
        } else {
            ++i;
        }
    }
    flush_plain(text.size());
    return tokens;
}

// Pairs each closing tag with the innermost open tag when that one is of its kind.
void MatchTags(std::vector<Token>& tokens) {
    std::vector<size_t> open;
    for (size_t i = 0; i < tokens.size(); ++i) {
        Token& token = tokens[i];
        if (!token.is_tag) continue;
        if (!token.is_closing) {
            open.push_back(i);
        } else if (!open.empty() && tokens[open.back()].kind == token.kind) {
            tokens[open.back()].is_matched = true;
            token.is_matched = true;
            open.pop_back();
        }
        // A closing tag with no partner of its kind on top stays literal, and so
        // do the open tags it would have closed out of order.
    }
}

void Append(std::vector<RichSpan>& spans, std::u32string text, int size,
            const std::optional<TextColor>& color) {
    if (text.empty()) return;
    if (!spans.empty() && spans.back().size == size && spans.back().color == color) {
        spans.back().text += text;
        return;
    }
    spans.push_back({std::move(text), size, color});
}

}  // namespace

std::optional<TextColor> ParseHexColor(std::string_view text) {
    if (!text.starts_with('#') || (text.size() != 7 && text.size() != 9)) return std::nullopt;
    std::uint8_t channels[4] = {0, 0, 0, 255};
    for (size_t i = 0; i + 1 < text.size(); i += 2) {
        const int high = HexDigit(text[i + 1]);
        const int low = HexDigit(text[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        channels[i / 2] = static_cast<std::uint8_t>(high * 16 + low);
    }
    return TextColor{channels[0], channels[1], channels[2], channels[3]};
}

void ParseRichTextInto(std::string_view text, std::vector<RichSpan>& spans) {
    if (text.find('<') == std::string_view::npos) {
        // No tags: one span of the label's own style, decoded into the room it has.
        if (text.empty()) {
            spans.clear();
            return;
        }
        spans.resize(1);
        DecodeUtf8Into(text, spans[0].text);
        spans[0].size = 0;
        spans[0].color.reset();
        return;
    }
    spans = ParseRichText(text);
}

std::vector<RichSpan> ParseRichText(std::string_view text) {
    std::vector<Token> tokens = Tokenize(text);
    MatchTags(tokens);
    std::vector<RichSpan> spans;
    std::vector<const Token*> active;
    for (const Token& token : tokens) {
        if (token.is_tag && token.is_matched) {
            if (token.is_closing)
                active.pop_back();
            else
                active.push_back(&token);
            continue;
        }
        int size = 0;
        std::optional<TextColor> color;
        for (const Token* tag : active) {
            if (tag->kind == TagKind::Size)
                size = tag->size;
            else
                color = tag->color;
        }
        Append(spans, DecodeUtf8(token.source), size, color);
    }
    return spans;
}

}  // namespace kestrune
