#include "TemporaryDataFolder.h"
#include "engine/core/SceneManager.h"
#include "game/BootGame.h"

#include <benchmark/benchmark.h>

#include <array>

namespace {

TemporaryDataFolder temporaryDataFolder;

// The race scenes, by the benchmark's argument.
constexpr std::array<const char*, 10> Tracks = {
    "VellmarRidge",       "FrostvanePass", "MirrowdaleWoods", "OstenRing",      "QuillbeckRallycross",
    "DuskholmRallycross", "TarnwickDocks", "GlimmerfellIce",  "SablecrestLoop", "TutorialTrack"};

// A race scene loaded headless on a booted game, as the level loading does: the road, terrain and scenery built
// from the track file, its settings and camera rig; each load after the first finds the assets already read.
void BM_LoadTrack(benchmark::State& state) {
    const char* track = Tracks[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(track);
    BootGame();
    for (auto _ : state) {
        if (!engine::SceneManager::LoadScene(track)) {
            state.SkipWithError("the scene did not load");
            break;
        }
    }
    ShutdownGame();
}

BENCHMARK(BM_LoadTrack)->DenseRange(0, static_cast<int>(Tracks.size()) - 1)->Unit(benchmark::kMillisecond);

} // namespace
