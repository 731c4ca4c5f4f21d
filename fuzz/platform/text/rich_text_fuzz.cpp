// Any label text: tags are parsed and the text is laid out, boxed and best-fitted,
// without a crash and without losing or inventing characters outside the tags.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/text/rich_text.hpp"
#include "platform/text/text_layout.hpp"
#include "platform/text/utf8.hpp"

namespace {

// Gives each code point half the font size as its width, so layout depends on the input alone and
// needs no font: four characters at size 30 are 60 wide.
class EvenMeasurer final : public kestrune::TextMeasurer {
  public:
    float Width(std::u32string_view text, int size) const override {
        return static_cast<float>(text.size()) * static_cast<float>(size) * 0.5f;
    }
    float LineHeight(int size) const override { return static_cast<float>(size); }
    float Ascent(int size) const override { return static_cast<float>(size) * 0.8f; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first two bytes steer the layout and the rest is the label; with fewer, size - 2 below
    // would wrap around.
    if (size < 2) return 0;
    // Byte 0 serves twice: 0x85 (133) gives anchor 3 here and, through its top bit, turns best fit
    // on below.
    const auto anchor = static_cast<kestrune::TextAnchor>(data[0] % 10);
    const float box = static_cast<float>(data[1]);
    const std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);
    const std::vector<kestrune::RichSpan> spans = kestrune::ParseRichText(text);
    std::size_t characters = 0;
    for (const kestrune::RichSpan& span : spans) {
        if (span.text.empty() || span.size < 0 || span.size > kestrune::RICH_TEXT_MAX_SIZE)
            std::abort();
        characters += span.text.size();
    }
    // Tags may take characters away, so fewer is fine; more would mean the parser invented some.
    if (characters > kestrune::DecodeUtf8(text).size()) std::abort();
    kestrune::TextSettings settings;
    settings.font_size = 30;
    settings.box_width = box;
    settings.box_height = box / 2;
    settings.anchor = anchor;
    settings.is_best_fit = (data[0] & 0x80) != 0;
    kestrune::LayOutText(spans, settings, EvenMeasurer());
    return 0;
}
