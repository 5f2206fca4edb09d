#include "MenuTree.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/time/GameFrame.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace engine;
using menu_tree::BuildMenu;

// One frame of the menu's layout (anchors, grid, scroll view) and draw-list build.
void MenuLayoutAndDrawList(benchmark::State& state) {
    Engine::Boot();
    UIRoot& root = BuildMenu();
    root.Layout(engine::GameFrame::Seconds());
    root.BuildDrawList();
    for (auto _ : state) {
        root.Layout(engine::GameFrame::Seconds());
        benchmark::DoNotOptimize(root.BuildDrawList().VertexCount());
    }
    state.counters["batches"] = static_cast<double>(root.DrawList().batches.size());
    state.counters["vertices"] = root.DrawList().VertexCount();
    Engine::Shutdown();
}
BENCHMARK(MenuLayoutAndDrawList)->Unit(benchmark::kMicrosecond);

// The menu's first frame of layout and draw list, just after it was built: every anchor, grid and batch from scratch.
void MenuFirstLayout(benchmark::State& state) {
    Engine::Boot();
    for (auto _ : state) {
        state.PauseTiming();
        UIRoot& root = BuildMenu();
        state.ResumeTiming();
        root.Layout(engine::GameFrame::Seconds());
        benchmark::DoNotOptimize(root.BuildDrawList().VertexCount());
        state.PauseTiming();
        DestroyNow(&root.GetSceneObject());
        state.ResumeTiming();
    }
    Engine::Shutdown();
}
BENCHMARK(MenuFirstLayout)->Unit(benchmark::kMicrosecond);

// The same with every label given a new text each frame, as a countdown or a ticking price would.
void MenuWithChangingLabels(benchmark::State& state) {
    Engine::Boot();
    UIRoot& root = BuildMenu();
    std::vector<UILabel*> labels = root.GetSceneObject().FindAllInChildren<UILabel>();
    int tick = 0;
    for (auto _ : state) {
        ++tick;
        for (UILabel* label : labels) {
            label->SetText(std::to_string(tick) + " gold");
        }
        root.Layout(engine::GameFrame::Seconds());
        benchmark::DoNotOptimize(root.BuildDrawList().VertexCount());
    }
    state.counters["labels"] = static_cast<double>(labels.size());
    Engine::Shutdown();
}
BENCHMARK(MenuWithChangingLabels)->Unit(benchmark::kMicrosecond);

} // namespace
