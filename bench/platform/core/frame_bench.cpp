// The frame loop's own cost (no painting) with a tree of 1,000 elements, 200 running
// components and 50 waiting sequences, as a share of the 16.7 ms budget of a 60 Hz frame and
// against a baseline of the same 200 updates called straight from a vector. Heap allocations
// per frame are counted by a counting operator new and must be zero in steady state.

#include <chrono>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/allocation_counter.hpp"
#include "platform/core/clock.hpp"
#include "platform/core/stage.hpp"

namespace kestrune {
namespace {

constexpr double BUDGET_SECONDS = 1.0 / 60;

// Moves its element a little each fixed step and each frame, as a reel or a widget would.
class Spinner final : public Component {
  public:
    using Component::Component;
    std::string_view Kind() const override { return "Spinner"; }
    void FixedUpdate(float dt) override { _angle += 90 * dt; }
    void Update(float dt) override {
        _phase += dt;
        GetElement().position.y = _phase > 1 ? 0 : _phase;
        if (_phase > 1) _phase = 0;
        GetElement().rotation = _angle;
    }

  private:
    float _angle = 0;
    float _phase = 0;
};

Sequence Ticker(int& ticks) {
    while (true) {
        co_await WaitSeconds(0.1f);
        ++ticks;
    }
}

// Four layers, 25 groups of 10 elements on each: 1,000 elements, every fifth one spinning.
struct Scene {
    Stage stage;
    int ticks = 0;
    std::vector<Spinner*> spinners;

    Scene() {
        int made = 0;
        for (auto name : Stage::LAYER_NAMES) {
            Element& layer = *stage.FindLayer(name);
            for (int g = 0; g < 25; ++g) {
                Element& group = layer.AddChild({.name = "Group", .position = {0, 10.0f * g}});
                ++made;
                for (int i = 0; i < 9; ++i) {
                    Element& leaf = group.AddChild({.name = "Leaf", .position = {5.0f * i, 0}});
                    if (++made % 5 == 0) spinners.push_back(&leaf.AddComponent<Spinner>());
                }
            }
        }
        for (int i = 0; i < 50; ++i)
            stage.StartSequence(Ticker(ticks));
    }
};

double SecondsOf(auto&& work, int repeats) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < repeats; ++i)
        work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
           repeats;
}

void BM_StageFrame(benchmark::State& state) {
    Scene scene;
    VirtualClock clock;
    for (int i = 0; i < 120; ++i)
        scene.stage.RunFrame(clock.NextFrameNs());  // warm up

    // Baseline: the same components' work with no tree, no lists and no sequences.
    const double baseline = SecondsOf(
        [&] {
            for (int step = 0; step < 3; ++step) {
                for (Spinner* s : scene.spinners)
                    s->FixedUpdate(0.005f);
            }
            for (Spinner* s : scene.spinners)
                s->Update(1.0f / 60);
        },
        2000);

    const int64_t allocations_before = bench::AllocationCount();
    std::int64_t frames = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        scene.stage.RunFrame(clock.NextFrameNs());
        ++frames;
    }
    const double per_frame =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
        static_cast<double>(frames);
    const double allocations_per_frame =
        static_cast<double>(bench::AllocationCount() - allocations_before) /
        static_cast<double>(frames);

    state.counters["elements"] =
        static_cast<double>(scene.stage.Objects().LiveCount() - scene.spinners.size());
    state.counters["running_components"] = static_cast<double>(scene.stage.RunningComponentCount());
    state.counters["share_of_frame_budget"] = per_frame / BUDGET_SECONDS;
    state.counters["x_baseline_updates"] = per_frame / baseline;
    state.counters["allocations_per_frame"] = allocations_per_frame;
    if (allocations_per_frame > 0) state.SkipWithError("the frame loop allocates in steady state");
}
BENCHMARK(BM_StageFrame);

}  // namespace
}  // namespace kestrune

BENCHMARK_MAIN();
