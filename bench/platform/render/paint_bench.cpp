// Painting at 640 x 1136 with the software renderer, as headless runs do:
// - a tree of 1,000 images painted whole against 1,000 plain SDL copies of the same texture
//   (the painter's own cost as a ratio), and as a share of the 16.7 ms frame budget;
// - the same tree with damage tracking and nothing changed: what recording the frame and
//   finding that nothing needs painting costs;
// - a label drawn unchanged (from its cached picture) against one whose text changes
//   every frame (set again), as a ratio, the label alone without clearing the screen, and
//   the allocations of setting a new text (none once the label has warmed up);
// - heap allocations of a steady frame (should be none).
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include <SDL.h>
#include <benchmark/benchmark.h>

#include "bench/allocation_counter.hpp"
#include "platform/core/stage.hpp"
#include "platform/render/painter.hpp"
#include "platform/resources/resources.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/label.hpp"
#include "tests/support/asset_folder.hpp"
#include "tests/support/software_canvas.hpp"

namespace kestrune {
namespace {

constexpr double FRAME_BUDGET_NS = 1e9 / 60;
constexpr int IMAGES = 1000;

struct Screen {
    Screen() {
        folder.AddSprite("Images/item", 64, 64, {1, 0.5f, 0.2f, 1});
        folder.AddFont("Fonts/ASAP-Bold", testing::DEJAVU_SANS);
        folder.WriteManifest();
        resources = std::make_unique<Resources>(folder.Dir());
        stage.resources = resources.get();
    }
    testing::AssetFolder folder;
    std::unique_ptr<Resources> resources;
    Stage stage;
    testing::SoftwareCanvas canvas{640, 1136};
    SDL_Renderer* renderer = canvas.Renderer();
    Painter* painter = canvas.IsReady() ? &canvas.GetPainter() : nullptr;
};

Vec2 Place(int i) {
    return {static_cast<float>(i % 40) * 15 - 300, static_cast<float>(i / 40) * 40 - 500};
}

// The same 1,000 draws without the tree or the painter.
double PlainCopiesNanoseconds(Screen& screen) {
    SDL_Texture* texture = SDL_CreateTextureFromSurface(
        screen.renderer, screen.resources->GetSprite("Images/item")->Surface());
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    constexpr int ROUNDS = 20;
    const auto start = std::chrono::steady_clock::now();
    for (int round = 0; round < ROUNDS; ++round) {
        SDL_SetRenderDrawColor(screen.renderer, 0, 0, 0, 255);
        SDL_RenderClear(screen.renderer);
        for (int i = 0; i < IMAGES; ++i) {
            const SDL_FPoint p = screen.painter->ToPixels(Place(i));
            const SDL_FRect target{p.x - 32, p.y - 32, 64, 64};
            SDL_RenderCopyF(screen.renderer, texture, nullptr, &target);
        }
    }
    const auto elapsed = std::chrono::steady_clock::now() - start;
    SDL_DestroyTexture(texture);
    return std::chrono::duration<double, std::nano>(elapsed).count() / ROUNDS;
}

void BM_PaintThousandImages(benchmark::State& state) {
    Screen screen;
    const SpritePtr sprite = screen.resources->GetSprite("Images/item");
    Element& layer = *screen.stage.FindLayer("GameView");
    for (int i = 0; i < IMAGES; ++i) {
        layer.AddChild({.position = Place(i), .size = {64, 64}}).AddComponent<Image>(sprite);
    }
    const double baseline = PlainCopiesNanoseconds(screen);
    screen.painter->SetDamageTracking(false);
    // Textures made once; the painter's two lists (this paint's, the last one's) grown.
    screen.painter->PaintTree(screen.stage.Root());
    screen.painter->PaintTree(screen.stage.Root());
    const int64_t allocations_before = bench::AllocationCount();
    long long frames = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        screen.painter->PaintTree(screen.stage.Root());
        ++frames;
    }
    const double per_frame =
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() /
        static_cast<double>(frames);
    state.counters["vs_plain_copies"] = per_frame / baseline;
    state.counters["share_of_frame"] = per_frame / FRAME_BUDGET_NS;
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::AllocationCount() - allocations_before) /
        static_cast<double>(frames);
}
BENCHMARK(BM_PaintThousandImages)->Unit(benchmark::kMillisecond);

void BM_FindNothingChangedInThousandImages(benchmark::State& state) {
    Screen screen;
    const SpritePtr sprite = screen.resources->GetSprite("Images/item");
    Element& layer = *screen.stage.FindLayer("GameView");
    for (int i = 0; i < IMAGES; ++i) {
        layer.AddChild({.position = Place(i), .size = {64, 64}}).AddComponent<Image>(sprite);
    }
    screen.painter->PaintTree(screen.stage.Root());
    screen.painter->PaintTree(screen.stage.Root());
    const int64_t allocations_before = bench::AllocationCount();
    long long frames = 0;
    for (auto _ : state) {
        screen.painter->PaintTree(screen.stage.Root());
        ++frames;
    }
    if (screen.painter->LastPaint().pixels != 0) state.SkipWithError("something was painted");
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::AllocationCount() - allocations_before) /
        static_cast<double>(frames);
}
BENCHMARK(BM_FindNothingChangedInThousandImages)->Unit(benchmark::kMicrosecond);

Label& AddLabel(Screen& screen) {
    Element& element = screen.stage.FindLayer("GameView")->AddChild({.size = {400, 100}});
    Label& label = element.AddComponent<Label>();
    label.font = screen.resources->GetFont("Fonts/ASAP-Bold");
    label.font_size = 45;
    label.anchor = TextAnchor::MiddleRight;
    label.is_best_fit = true;
    label.best_fit_max = 45;
    label.outline = LabelOutline{Color::Bytes(150, 0, 0, 1), 1};
    label.text = "1,234,567";
    return label;
}

// The credit display while it counts: a new text every frame. Returns nanoseconds per text;
// `allocations` gets the heap allocations per text once the label has warmed up.
double ChangingLabelNanoseconds(Screen& screen, Label& label, double& allocations) {
    constexpr int ROUNDS = 50;
    std::string figure;
    auto set = [&](int round) {
        figure.assign("1,");
        figure.push_back(static_cast<char>('0' + round % 10));
        figure.append("34,567");
        label.text.assign(figure);
        screen.painter->PaintElement(label.GetElement(), {});
    };
    for (int round = 0; round < 10; ++round)
        set(round);
    const int64_t allocations_before = bench::AllocationCount();
    const auto start = std::chrono::steady_clock::now();
    for (int round = 0; round < ROUNDS; ++round)
        set(round);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    allocations = static_cast<double>(bench::AllocationCount() - allocations_before) / ROUNDS;
    return std::chrono::duration<double, std::nano>(elapsed).count() / ROUNDS;
}

void BM_LabelFromItsCache(benchmark::State& state) {
    Screen screen;
    Label& label = AddLabel(screen);
    double new_text_allocations = 0;
    const double changing = ChangingLabelNanoseconds(screen, label, new_text_allocations);
    screen.painter->PaintElement(label.GetElement(), {});
    const int64_t allocations_before = bench::AllocationCount();
    long long frames = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        label.color.a = static_cast<float>(frames % 60) / 60.0f;  // blinking costs nothing
        screen.painter->PaintElement(label.GetElement(), {});
        ++frames;
    }
    const double per_frame =
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() /
        static_cast<double>(frames);
    state.counters["vs_new_text"] = per_frame / changing;
    state.counters["new_text_share_of_frame"] = changing / FRAME_BUDGET_NS;
    state.counters["new_text_allocs"] = new_text_allocations;
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::AllocationCount() - allocations_before) /
        static_cast<double>(frames);
}
BENCHMARK(BM_LabelFromItsCache)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kestrune

BENCHMARK_MAIN();
