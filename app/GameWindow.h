#pragma once

#include "CommandLine.h"
#include "engine/backends/gl/GlRenderer.h"
#include "engine/backends/sdl/SdlInput.h"
#include "engine/backends/sdl/SdlPlatform.h"
#include "engine/backends/sdl/SdlWindow.h"

#include <memory>
#include <optional>
#include <string>

// The game in a window: SDL's window and input, the GL renderer, sound through OpenAL Soft (where the system has
// a sound device) and the desktop's clipboard and browser take the place of the null back ends for the window's
// life.
class GameWindow {
public:
    struct Options {
        bool fullscreen = false;
        // Frames drawn but never shown (screenshots under a virtual display), and never heard.
        bool hidden = false;
    };
    struct RunLimits {
        // Run this many frames as fast as they draw, then stop; without, run in real time until the window closes.
        std::optional<int> frames;
        // Write the last frame drawn here as PNG.
        std::string screenshot;
    };

    // Null, with the reason, when no window or GL 3.3 context can be had. The platform's size where none is given.
    static std::unique_ptr<GameWindow> Open(const Options& options, std::string& error,
                                            const std::optional<CommandLine::WindowSize>& size = std::nullopt);
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;
    ~GameWindow();

    // Runs whole game frames (in real time, GameFrameClock), drawn at the player's frame-rate option; false, with
    // the reason, when the screenshot could not be written.
    bool Run(const RunLimits& limits, std::string& error);
    engine::gl::GlRenderer& Renderer() const { return *renderer; }

private:
    GameWindow() = default;
    void RunInRealTime();
    void Present();

    std::unique_ptr<engine::sdl::SdlWindow> window;
    std::shared_ptr<engine::sdl::SdlInput> input;
    std::shared_ptr<engine::sdl::SdlPlatform> platform;
    std::shared_ptr<engine::gl::GlRenderer> renderer;
    bool captureNext = false;
    std::vector<engine::Color32> captured;
    int capturedWidth = 0;
    int capturedHeight = 0;
};
