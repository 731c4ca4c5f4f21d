/*
 * Offers the review modes on the command line and starts the one asked for. The options are
 * registered first, checked for a clash once parsed, and then used to build either the gallery on
 * the MainView layer or the reel showcase on the GameView layer. Both layers must be on the stage
 * by then.
 */
#include "play/showcase/showcase.hpp"

#include <cstdint>
#include <optional>
#include <vector>

#include <CLI/CLI.hpp>
#include <SDL.h>

#include "engine/theme.hpp"
#include "platform/app/app.hpp"
#include "platform/audio/audio.hpp"
#include "platform/core/element.hpp"
#include "platform/core/stage.hpp"
#include "play/game_view/layout_elements.hpp"
#include "play/showcase/gallery.hpp"
#include "play/showcase/reel_showcase.hpp"
#include "screens/element_factory.hpp"

namespace kestrune {

// The parser writes into `options` while it parses, so the object must live until parsing is done.
void AddShowcaseOptions(CLI::App& cli, ShowcaseOptions& options) {
    std::vector<std::string> names;
    // Theme numbers run from 1 to THEME_COUNT inclusive, not from 0.
    for (int number = 1; number <= THEME_COUNT; ++number) {
        names.emplace_back(ThemeName(static_cast<Theme>(number)));
    }
    // One review mode at a time (CheckShowcaseOptions); the help says so in its own words, where
    // the parser's note of an exclusion would run into the flag's name.
    cli.add_flag("--gallery", options.is_gallery,
                 "Show every sprite of the asset set with its path, paged "
                 "(not with --reels)");
    cli.add_option("--reels", options.reels_theme,
                   "Show a machine's reel sets spinning and stopping on random stops (x5, "
                   "bigbonus, triplex4, ...; not with --gallery)")
        ->type_name("NAME")
        ->check(CLI::IsMember(names).description(""));
}

// Asking for neither mode passes as well; only the pair is refused.
Result<> CheckShowcaseOptions(const ShowcaseOptions& options) {
    if (options.is_gallery && !options.reels_theme.empty()) {
        return Failure("--gallery and --reels are two review modes; choose one");
    }
    return {};
}

bool StartShowcase(App& app, const ShowcaseOptions& options) {
    Stage& stage = app.GetStage();
    const ElementFactory factory(stage);
    const Vec2 win_size = app.Geometry().WIN_SIZE;
    if (options.is_gallery) {
        Ref<Gallery> shown = &BuildGallery(*stage.FindLayer("MainView"), factory, win_size);
        // The handler stays with the app and may outlast the gallery, so it holds a Ref and does
        // nothing once that gives null.
        app.on_key = [shown](SDL_Keycode key) {
            Gallery* pages = shown.Get();
            if (pages == nullptr) return;
            if (key == SDLK_RIGHT || key == SDLK_DOWN || key == SDLK_PAGEDOWN ||
                key == SDLK_SPACE) {
                pages->NextPage();
            } else if (key == SDLK_LEFT || key == SDLK_UP || key == SDLK_PAGEUP) {
                pages->PreviousPage();
            }
        };
        return true;
    }
    const std::optional<Theme> theme = ParseTheme(options.reels_theme);
    if (!theme) return false;
    // With no audio device object the showcase gets a null source and the wheel turns without
    // ticks.
    AudioSource* tick = app.GetAudio() != nullptr ? &app.GetAudio()->CreateSource() : nullptr;
    // A seed from the options makes the random draws repeatable; otherwise the performance counter
    // varies them from run to run.
    const std::uint64_t seed = app.Options().seed.value_or(SDL_GetPerformanceCounter());
    const ScreenGeometry& geometry = app.Geometry();
    const LayoutScreen screen{.win_size = ToLayoutVec(geometry.WIN_SIZE),
                              .safe_size = ToLayoutVec(geometry.SAFE_SIZE),
                              .safe_position = ToLayoutVec(geometry.SAFE_POSITION)};
    BuildReelShowcase(*stage.FindLayer("GameView"), factory, *theme, screen, seed, tick);
    return true;
}

}  // namespace kestrune
