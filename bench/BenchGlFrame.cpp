#include "MenuTree.h"
#include "SixCarRallycross.h"
#include "TemporaryDataFolder.h"
#include "cars/controller/CarController.h"
#include "data/PlayerDB.h"
#include "data/records/PlayerSettingsData.h"
#include "engine/backends/gl/GlRenderer.h"
#include "engine/backends/sdl/SdlPlatform.h"
#include "engine/backends/sdl/SdlWindow.h"
#include "engine/backends/support/XvfbDisplay.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/NullPlatform.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/time/GameFrame.h"
#include "engine/ui/UICamera.h"
#include "game/BootGame.h"
#include "tools/GameRace.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

namespace {

TemporaryDataFolder temporaryDataFolder;

// A display for the window: the machine's own when it has one, else a virtual one on Mesa's software rasteriser.
bool EnsureDisplay(std::string& error) {
    const char* display = std::getenv("DISPLAY");
    return (display && *display) ||
           backend_test::XvfbDisplay::Ensure(error) == backend_test::XvfbDisplay::Status::Ready;
}

constexpr int ScreenWidth = 1280;
constexpr int ScreenHeight = 720;

// The software rasteriser's threads running now: those it names after itself.
int RasteriserThreads() {
    int threads = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        threads += name.starts_with("llvmpipe") ? 1 : 0;
    }
    return threads;
}

// A hidden 1280x720 window and the GL back end drawing into it; null, with the reason, when either cannot be had.
// The software rasteriser draws with the benchmark's argument as its thread count, so that figures compare across
// machines.
std::shared_ptr<engine::gl::GlRenderer>
OpenDrawing(const benchmark::State& state, std::unique_ptr<engine::sdl::SdlWindow>& window, std::string& error) {
    setenv("LP_NUM_THREADS", std::to_string(state.range(0)).c_str(), 1);
    engine::sdl::SdlWindow::Settings settings;
    settings.width = ScreenWidth;
    settings.height = ScreenHeight;
    settings.hidden = true;
    settings.vsync = false;
    window = engine::sdl::SdlWindow::Open(settings, error);
    return window ? std::shared_ptr<engine::gl::GlRenderer>(engine::gl::GlRenderer::Create(error)) : nullptr;
}

// What a frame costs the device besides its time: the steady frame's uploads, then one frame drawn again with its
// pixels counted: those written in all (and per screen pixel, the overdraw), by the scene and by the UI, with the draw
// calls and state changes.
void CountFrame(benchmark::State& state, engine::gl::GlRenderer& renderer, const std::function<void()>& frame) {
    using Kind = engine::gl::GlStatistics::DrawKind;
    state.counters["uploads"] = renderer.Statistics().uploads;
    state.counters["uploadedBytes"] = static_cast<double>(renderer.Statistics().uploadedBytes);
    renderer.SetPixelCounting(true);
    frame();
    renderer.SetPixelCounting(false);
    const engine::gl::GlStatistics& counted = renderer.Statistics();
    std::int64_t ui = 0;
    for (const auto& pass : counted.passes) {
        ui += pass.PixelsWritten(Kind::Ui);
    }
    state.counters["pixels"] = static_cast<double>(counted.PixelsWritten());
    state.counters["overdraw"] = static_cast<double>(counted.PixelsWritten()) / (ScreenWidth * ScreenHeight);
    state.counters["uiPixels"] = static_cast<double>(ui);
    state.counters["scenePixels"] = static_cast<double>(counted.PixelsWritten() - ui);
    state.counters["drawCalls"] = counted.drawCalls;
    state.counters["triangles"] = static_cast<double>(counted.triangles);
    state.counters["shadowDraws"] = counted.shadowDraws;
    state.counters["stateChanges"] = counted.stateChanges;
    state.counters["threads"] = RasteriserThreads();
}

// The race from its creation to a second after the start.
bool RunToASecondAfterTheStart(Module::Cars::GameRace& race, const Module::Cars::GameRaceSetup& setup,
                               std::string& error) {
    if (!race.Start(setup, error)) {
        return false;
    }
    int racingFrames = 0;
    while (racingFrames < engine::GameFrame::In(1.0f) && race.Time() < 60.0f) {
        race.Step();
        racingFrames += race.GamePhase() == Module::Core::Phase::START ? 1 : 0;
    }
    if (!race.DrivingCar(0)) {
        error = "the race did not start within a minute";
        return false;
    }
    return true;
}

// One frame of the six-car rallycross race through the race core, a second after the start, drawn at 1280x720 through
// the scene's camera rig behind the player's car (the world at half width, composited on screen, with the rainy
// track's weather particles): the scene turned into the draw list and drawn, waiting until the GPU has finished. In its
// own weather, rain, and in sunshine, with the scenery's shadows. With the screen effects, the player's option is on
// and the car upgraded, so the screen dirt, the drops and the motion blur are drawn too.
void DrawRaceFrame(benchmark::State& state, Module::Cars::GameRaceSetup setup, bool screenEffects) {
    std::string error;
    if (!EnsureDisplay(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    BootGame();
    {
        std::unique_ptr<engine::sdl::SdlWindow> window;
        std::shared_ptr<engine::gl::GlRenderer> renderer = OpenDrawing(state, window, error);
        // The rig sizes its targets from the screen the race starts on: the window's.
        auto screen = std::make_shared<engine::NullPlatform>();
        screen->SetDrawableSize(ScreenWidth, ScreenHeight);
        engine::Platform::SetBackend(screen);
        engine::Platform::PumpEvents();
        if (screenEffects) {
            PlayerDB::Settings().screenFx = true;
            setup.carLevel = 1;
        }
        Module::Cars::GameRace race;
        if (!renderer || !RunToASecondAfterTheStart(race, setup, error)) {
            state.SkipWithError(error.c_str());
        } else {
            engine::RenderSystem::SetBackend(renderer);
            state.SetLabel(renderer->DeviceName());
            const auto frame = [&renderer] {
                engine::RenderSystem::RenderFrame();
                renderer->Finish();
            };
            for (auto _ : state) {
                frame();
            }
            CountFrame(state, *renderer, frame);
            engine::RenderSystem::SetBackend(nullptr);
        }
        engine::Platform::SetBackend(nullptr);
    }
    ShutdownGame();
}

// Each at 1, 2 and 4 threads of the software rasteriser.
void RasteriserThreadCounts(benchmark::internal::Benchmark* benchmark) {
    benchmark->ArgName("threads")->Arg(1)->Arg(2)->Arg(4);
}

void BM_DrawRaceFrame(benchmark::State& state) {
    DrawRaceFrame(state, SixCarRallycross(), false);
}
void BM_DrawRaceFrameWithScreenEffects(benchmark::State& state) {
    DrawRaceFrame(state, SixCarRallycross(), true);
}
void BM_DrawRaceFrameInSunshine(benchmark::State& state) {
    DrawRaceFrame(state, SixCarRallycrossInSunshine(), false);
}

BENCHMARK(BM_DrawRaceFrame)->Apply(RasteriserThreadCounts)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_DrawRaceFrameWithScreenEffects)
    ->Apply(RasteriserThreadCounts)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);
BENCHMARK(BM_DrawRaceFrameInSunshine)
    ->Apply(RasteriserThreadCounts)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

// The store-like menu of the UI benchmark drawn at 1280x720 by its UI camera, waiting until the GPU has finished.
// With layout, the whole frame of a menu: the widgets' layout and draw list, then the drawing; without, the drawing
// of the draw list alone.
void DrawMenu(benchmark::State& state, bool withLayout) {
    std::string error;
    if (!EnsureDisplay(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    engine::Engine::Boot();
    {
        std::unique_ptr<engine::sdl::SdlWindow> window;
        std::shared_ptr<engine::gl::GlRenderer> renderer = OpenDrawing(state, window, error);
        if (!renderer) {
            state.SkipWithError(error.c_str());
        } else {
            engine::RenderSystem::SetBackend(renderer);
            engine::Platform::SetBackend(
                std::make_shared<engine::sdl::SdlPlatform>(*window, std::make_shared<engine::sdl::SdlInput>()));
            engine::UIRoot& root = menu_tree::BuildMenu();
            engine::Camera& camera = root.GetSceneObject().AddComponent<engine::Camera>();
            camera.SetClearFlags(engine::CameraClearFlags::SolidColor);
            root.GetSceneObject().AddComponent<engine::UICamera>();
            engine::GameFrame::Run();
            state.SetLabel(renderer->DeviceName());
            const auto frame = [&renderer, withLayout] {
                if (withLayout) {
                    engine::GameFrame::Run();
                } else {
                    engine::RenderSystem::RenderFrame();
                }
                renderer->Finish();
            };
            for (auto _ : state) {
                frame();
            }
            state.counters["batches"] = static_cast<double>(root.DrawList().batches.size());
            state.counters["vertices"] = root.DrawList().VertexCount();
            CountFrame(state, *renderer, frame);
            engine::RenderSystem::SetBackend(nullptr);
            engine::Platform::SetBackend(nullptr);
        }
    }
    engine::Engine::Shutdown();
}

void BM_DrawMenu(benchmark::State& state) {
    DrawMenu(state, false);
}
BENCHMARK(BM_DrawMenu)->Apply(RasteriserThreadCounts)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_MenuFrame(benchmark::State& state) {
    DrawMenu(state, true);
}
BENCHMARK(BM_MenuFrame)->Apply(RasteriserThreadCounts)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

} // namespace
