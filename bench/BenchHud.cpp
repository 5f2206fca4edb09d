#include "SixCarRallycross.h"
#include "TemporaryDataFolder.h"
#include "engine/core/SceneObject.h"
#include "engine/time/GameFrame.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/UpdateType.h"
#include "engine/ui/UIRoot.h"
#include "game/BootGame.h"
#include "hud/HudServices.h"
#include "hud/ingame/IngameMenu.h"
#include "tools/GameRace.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

TemporaryDataFolder temporaryDataFolder;

constexpr float Frame = engine::GameFrame::Seconds();
// The game manager's slow update comes every 0.1 s: every sixth frame.
constexpr int SlowEvery = 6;

// The race HUD's own work in one frame of the six-car rallycross once it runs: the HUD's frame update (gauges,
// badges, the race type's panel with its rival markers), its slow update on every sixth frame, the tweens, and the
// UI's layout and draw list. The race steps between frames outside the measure.
void HudFrameInTheSixCarRallycross(benchmark::State& state) {
    BootGame();
    {
        Module::Cars::GameRace race;
        std::string error;
        if (!race.Start(SixCarRallycross(), error)) {
            state.SkipWithError(error.c_str());
            ShutdownGame();
            return;
        }
        while (race.GamePhase() != Module::Core::Phase::START && race.Time() < 60.0f) {
            race.Step();
        }
        for (int frame = 0; frame < 300; ++frame) {
            race.Step();
        }
        Module::UI::IngameMenu* hud = Module::UI::IngameMenu::Instance();
        engine::UIRoot* root = hud != nullptr ? hud->GetSceneObject().FindInParents<engine::UIRoot>(true) : nullptr;
        if (root == nullptr) {
            state.SkipWithError("no race HUD under a UI root");
            ShutdownGame();
            return;
        }
        Module::UI::HudServices& services = Module::UI::HudServices::Installed();
        int frames = 0;
        for (auto _ : state) {
            services.IngameMenuUpdate(Frame);
            if (++frames % SlowEvery == 0) {
                services.IngameMenuSlowUpdate(Frame * SlowEvery);
            }
            engine::TweenManager::Update(engine::UpdateType::Normal, Frame);
            benchmark::DoNotOptimize(root->BuildDrawList().VertexCount());
            state.PauseTiming();
            if (!race.Finished()) {
                race.Step();
            }
            state.ResumeTiming();
        }
        state.counters["vertices"] = root->DrawList().VertexCount();
    }
    ShutdownGame();
}
BENCHMARK(HudFrameInTheSixCarRallycross)->Unit(benchmark::kMicrosecond)->Iterations(1200);

} // namespace
