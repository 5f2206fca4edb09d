/*
 * Opens an SDL window with an OpenGL renderer, installs both with input, clipboard and sound as
 * the engine's back ends, and runs the game's frames in it. Open installs nothing until the
 * window, input and renderer have all succeeded. Run then drives the frames, either a fixed number
 * or in real time, and the renderer calls back into Present to show a picture. The destructor
 * clears the installed back ends.
 */
#include "GameWindow.h"

#include "engine/audio/AudioSystem.h"
#include "engine/backends/al/SoundOutput.h"
#include "engine/backends/gl/PngFile.h"
#include "engine/backends/sdl/SdlDesktop.h"
#include "engine/core/Log.h"
#include "engine/device/Application.h"
#include "engine/device/Clipboard.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderSystem.h"
#include "engine/time/DrawPacing.h"
#include "engine/time/DrawnFrame.h"
#include "engine/time/GameFrame.h"
#include "engine/time/GameFrameClock.h"

#include <chrono>
#include <thread>

std::unique_ptr<GameWindow> GameWindow::Open(const Options& options, std::string& error,
                                             const std::optional<CommandLine::WindowSize>& size) {
    std::unique_ptr<GameWindow> result(new GameWindow());
    engine::sdl::SdlWindow::Settings settings;
    settings.fullscreen = options.fullscreen;
    settings.hidden = options.hidden;
    if (size) {
        settings.width = size->width;
        settings.height = size->height;
    }
    settings.vsync = engine::Platform::VSync();
    result->window = engine::sdl::SdlWindow::Open(settings, error);
    if (!result->window) {
        return nullptr;
    }
    result->input = std::make_shared<engine::sdl::SdlInput>();
    // Failing here or at the renderer destroys the half-built object while its renderer is still
    // null, so the destructor leaves the engine's current back ends alone.
    if (!result->input->Started()) {
        error = "SDL's input could not start: " + result->input->Error();
        return nullptr;
    }
    std::unique_ptr<engine::gl::GlRenderer> renderer = engine::gl::GlRenderer::Create(error);
    if (!renderer) {
        return nullptr;
    }
    result->renderer = std::move(renderer);
    // The raw pointer stays good when the unique_ptr is moved to the caller, since the object
    // itself does not move.
    result->renderer->SetPresenter([window = result.get()] { window->Present(); });
    result->platform = std::make_shared<engine::sdl::SdlPlatform>(*result->window, result->input);
    engine::Platform::SetBackend(result->platform);
    engine::Input::SetBackend(result->input);
    engine::RenderSystem::SetBackend(result->renderer);
    engine::Clipboard::SetBackend(std::make_shared<engine::sdl::SdlClipboard>());
    engine::Application::SetUrlOpener(engine::sdl::OpenUrlOnDesktop);
    if (!options.hidden) {
        engine::AudioSystem::SetDevice(engine::al::OpenSoundOutput());
    }
    engine::Log::Info("Window open, drawing with {}", result->renderer->DeviceName());
    return result;
}

GameWindow::~GameWindow() {
    // A set renderer means that Open got as far as installing the back ends; they are cleared in
    // the reverse order.
    if (renderer) {
        engine::AudioSystem::SetDevice(nullptr);
        engine::Application::SetUrlOpener(nullptr);
        engine::Clipboard::SetBackend(nullptr);
        engine::RenderSystem::SetBackend(nullptr);
        engine::Input::SetBackend(nullptr);
        engine::Platform::SetBackend(nullptr);
    }
    // The GL objects go while the window's context still stands.
    renderer.reset();
    // The platform was built on the window, so it is let go before the window, which goes with the
    // members after this body.
    platform.reset();
}

bool GameWindow::Run(const RunLimits& limits, std::string& error) {
    if (!limits.frames) {
        RunInRealTime();
    } else {
        // Frames run back to back here, without the real-time clock. With 10 frames and 2 per
        // draw, capturing is on for frames 8 and 9, so whichever one draws is kept.
        for (int frame = 0; frame < *limits.frames && !engine::Application::QuitRequested(); ++frame) {
            // The last drawn frame, which at 30 frames/s may be one before the last.
            captureNext =
                !limits.screenshot.empty() && frame + engine::DrawPacing::GameFramesPerDraw() >= *limits.frames;
            engine::GameFrame::Run();
        }
    }
    if (limits.screenshot.empty()) {
        return true;
    }
    // Happens when a quit request ends the loop before the last draw, or when the limit is 0
    // frames.
    if (captured.empty()) {
        error = "no frame was drawn for the screenshot";
        return false;
    }
    return engine::gl::WritePng(limits.screenshot, capturedWidth, capturedHeight, captured, error);
}

void GameWindow::RunInRealTime() {
    engine::GameFrameClock clock(engine::GameFrameClock::SteadySeconds, engine::RenderSystem::RenderFrame);
    while (!engine::Application::QuitRequested()) {
        if (engine::Application::IsPaused()) {
            // Minimised: nothing runs but the pump that notices the way back.
            engine::Platform::PumpEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            // Restarting on each paused pass keeps the time spent minimised from being owed as
            // frames.
            clock.Restart();
            continue;
        }
        // Sleeps only when no frame was due; after running some, it checks the clock again at
        // once.
        if (clock.RunDueFrames() == 0) {
            std::this_thread::sleep_for(std::chrono::duration<double>(clock.SecondsToNextFrame()));
        }
    }
}

void GameWindow::Present() {
    // The picture is read before the swap, because the back buffer's contents are undefined
    // afterwards. A later captured draw overwrites an earlier one.
    if (captureNext) {
        window->DrawableSize(capturedWidth, capturedHeight);
        captured = renderer->ReadScreen(capturedWidth, capturedHeight);
    }
    window->SwapBuffers();
    engine::DrawnFrame::Presented(engine::GameFrameClock::SteadySeconds());
}
