// Any bytes as a headless script or as the values of --screen, --safe and --dpi: the parsers
// never crash, and what they accept is in bounds.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/app/app_options.hpp"
#include "platform/app/script.hpp"

// The same bytes go to all four parsers in turn, whether or not an earlier one took them; an abort
// is what the fuzzer records as a failure.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto commands = kestrune::ParseScript(text, "fuzz.txt");
    if (commands) {
        int last_line = 0;
        for (const kestrune::ScriptCommand& command : *commands) {
            // Starting from 0, this demands line numbers of at least 1 that strictly rise, so two
            // commands from one line abort.
            if (command.line <= last_line) std::abort();
            last_line = command.line;
            for (double n : command.numbers) {
                // A NaN compares false with the limit, so the finiteness test has to catch it.
                if (!std::isfinite(n) || std::abs(n) > 10'000'000) std::abort();
            }
        }
    } else if (commands.error().rfind("fuzz.txt:", 0) != 0) {
        std::abort();
    }
    if (const auto screen = kestrune::ParseScreenSize(text)) {
        if (screen->x < 1 || screen->y < 1 || screen->x > 16384 || screen->y > 16384 ||
            static_cast<double>(screen->x) * screen->y > kestrune::MAX_SCREEN_PIXELS)
            std::abort();
    }
    if (const auto safe = kestrune::ParseSafeArea(text)) {
        if (safe->x < 0 || safe->y < 0 || safe->width < 1 || safe->height < 1) std::abort();
    }
    if (const auto dpi = kestrune::ParseDpi(text)) {
        // Negating the accepted range makes a NaN abort too.
        if (!(*dpi >= 1 && *dpi <= 10000)) std::abort();
    }
    return 0;
}
