// kestrune: the game. In a window by default; `--headless --script FILE` drives it without one.

#include <exception>
#include <iostream>

#include <CLI/CLI.hpp>

#include "platform/app/app.hpp"
#include "platform/app/headless_app.hpp"
#include "platform/app/script.hpp"
#include "platform/input/button.hpp"
#include "platform/resources/resources.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/label.hpp"
#include "play/showcase/showcase.hpp"  // showcase modes: --gallery, --reels THEME

namespace kestrune {
namespace {

Element& AddPlate(Element& parent, const char* name, Vec2 at, Vec2 size, Color color) {
    Element& plate = parent.AddChild({.name = name, .position = at, .size = size});
    plate.AddComponent<Image>().color = color;
    return plate;
}

Label& AddCaption(Element& parent, const char* text, int size, Stage& stage) {
    Element& e = parent.AddChild({.name = "Caption", .size = parent.size});
    Label& label = e.AddComponent<Label>();
    label.text = text;
    label.font_size = size;
    label.anchor = TextAnchor::MiddleCenter;
    label.is_raycast_target = false;
    if (stage.resources != nullptr) label.font = stage.resources->GetFont("Fonts/RussoOne-Regular");
    return label;
}

// Until the lobby exists: one plate on each of the four layers, and a button that shows and
// hides the game layer.
void BuildPlaceholder(App& app) {
    Stage& stage = app.GetStage();
    const ScreenGeometry& g = app.Geometry();
    Element& main_view = *stage.FindLayer("MainView");
    Element& game_view = *stage.FindLayer("GameView");
    Element& shop_view = *stage.FindLayer("ShopView");
    Element& banner_view = *stage.FindLayer("BannerView");

    AddPlate(main_view, "Lobby", {0, 0}, g.WIN_SIZE, Color::Bytes(20, 60, 40));
    Element& title = AddPlate(main_view, "Title", g.SAFE_POSITION + Vec2{0, 300}, {500, 120},
                              Color::Bytes(255, 235, 4, 0.2f));
    AddCaption(title, "KESTRUNE", 60, stage);

    Element& game =
        AddPlate(game_view, "Game", g.SAFE_POSITION, {560, 400}, Color::Bytes(90, 20, 30, 0.9f));
    AddCaption(game, "GAME VIEW", 40, stage);
    game_view.SetActive(false);

    Element& play = AddPlate(shop_view, "Play", g.SAFE_POSITION + Vec2{0, -300}, {300, 100},
                             Color::Bytes(230, 150, 0));
    AddCaption(play, "PLAY", 44, stage);
    play.AddComponent<Button>().AddClick(
        [&game_view] { game_view.SetActive(!game_view.IsActiveSelf()); });

    AddPlate(banner_view, "Banner", {0, (g.BANNER_HEIGHT - g.WIN_SIZE.y) * 0.5f},
             {g.WIN_SIZE.x, g.BANNER_HEIGHT}, Color::Bytes(0, 0, 0, 0.6f));
}

}  // namespace
}  // namespace kestrune

int main(int argc, char** argv) {
    using namespace kestrune;
    AppOptions options;
    CLI::App cli{"Kestrune: classic three-reel slots"};
    AddAppOptions(cli, options);

    // ---- modes: each mode adds its flag here ----
    // Showcase modes for art and layout review: --gallery, --reels THEME.
    ShowcaseOptions showcase;
    AddShowcaseOptions(cli, showcase);
    // ---- end of modes' flags ----

    CLI11_PARSE(cli, argc, argv);
    if (const std::string wrong = CheckAppOptions(options); !wrong.empty()) {
        std::cerr << wrong << '\n';
        return SCRIPT_ERROR_STATUS;
    }

    auto build_scene = [&](App& app) {
        // ---- mode dispatch: a mode that was asked for builds its scene and returns ----
        if (showcase.IsRequested() && StartShowcase(app, showcase)) return;
        // ---- end of mode dispatch ----
        BuildPlaceholder(app);
    };

    try {
        if (options.is_headless) {
            HeadlessApp app(options);
            build_scene(app.GetApp());
            if (!options.script.empty()) return RunScript(app, options.script, std::cerr);
            app.Frames(1);
            return 0;
        }
        App app(options);
        std::string error;
        if (!app.Open(error)) {
            std::cerr << "kestrune: " << error << '\n';
            return 1;
        }
        build_scene(app);
        return app.Run();
    } catch (const std::exception& e) {
        std::cerr << "kestrune: " << e.what() << '\n';
        return 1;
    }
}
