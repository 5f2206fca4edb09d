/*
 * Times one engine frame under a single kind of load: ticked components, waiting coroutines or
 * running tweens. Each benchmark boots the engine, creates as many items as its argument says,
 * runs one frame per iteration and shuts the engine down again.
 */
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/tasks/Awaiters.h"
#include "engine/tasks/Task.h"
#include "engine/time/GameFrame.h"
#include "engine/tween/Tweens.h"
#include "foundation/playerloop/PlayerLoopMono.h"

#include <benchmark/benchmark.h>

namespace {

using namespace OstrelLib::PlayerLoop;

// Both callbacks do a single addition, so the figure is mostly the loop's cost of reaching each
// component.
class Spinner : public PlayerLoopMono, public IUpdate, public IFixedUpdate {
public:
    float angle = 0;
    void OnUpdate() override { angle += 1.0f; }
    void OnFixedUpdate() override { angle -= 0.5f; }
};

// One frame of the loop with 1,000 components ticked by the player loop.
void FrameWithTickedComponents(benchmark::State& state) {
    engine::Engine::Boot();
    for (int i = 0; i < state.range(0); ++i) {
        engine::SceneObject::Create("spinner").AddComponent<Spinner>();
    }
    // An untimed frame first, so work done only once for new components stays out of the measure.
    engine::GameFrame::Run();
    for (auto _ : state) {
        engine::GameFrame::Run();
    }
    engine::Engine::Shutdown();
}
BENCHMARK(FrameWithTickedComponents)->Arg(1000);

engine::Task<void> Waiter(int frames) {
    for (int i = 0; i < frames; ++i) {
        co_await engine::NextFrame();
    }
}

// One frame with 1,000 tasks each resuming once per frame.
void FrameWithWaitingTasks(benchmark::State& state) {
    engine::Engine::Boot();
    std::vector<engine::Task<void>> tasks;
    for (int i = 0; i < state.range(0); ++i) {
        // 1 << 30 is 1,073,741,824 frames, so no task finishes during the run and the load stays
        // constant.
        tasks.push_back(Waiter(1 << 30));
    }
    for (auto _ : state) {
        engine::GameFrame::Run();
    }
    engine::Engine::Shutdown();
}
BENCHMARK(FrameWithWaitingTasks)->Arg(1000);

// One frame with 1,000 endless float tweens running.
void FrameWithTweens(benchmark::State& state) {
    engine::Engine::Boot();
    // Sized once and never grown: the tweens' lambdas hold references to the elements, which a
    // reallocation would leave dangling.
    std::vector<float> values(static_cast<std::size_t>(state.range(0)));
    for (float& value : values) {
        engine::Tweens::To([&value] { return value; }, [&value](float v) { value = v; }, 1.0f, 1.0f).SetLoops(-1);
    }
    for (auto _ : state) {
        engine::GameFrame::Run();
    }
    engine::Engine::Shutdown();
}
BENCHMARK(FrameWithTweens)->Arg(1000);

} // namespace
