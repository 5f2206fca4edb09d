#pragma once

#include "engine/backends/sdl/SdlSubsystems.h"

#include <SDL_video.h>

#include <memory>
#include <string>

namespace engine::sdl {

// The game's window with its OpenGL 3.3 core context, current on the thread that opened it.
class SdlWindow {
public:
    struct Settings {
        std::string title = "Trelune";
        // Window points; a high-density screen gives a larger drawable.
        int width = 1280;
        int height = 720;
        // Desktop fullscreen: the screen's own mode, no mode switch.
        bool fullscreen = false;
        bool vsync = true;
        // Never shown (tests and screenshots draw into it all the same).
        bool hidden = false;
    };

    // Null, with the reason in `error`, when there is no display or no GL 3.3 core context to be had.
    static std::unique_ptr<SdlWindow> Open(const Settings& settings, std::string& error);

    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;
    ~SdlWindow();

    SDL_Window* Handle() const { return window; }
    // The drawable's size in pixels.
    void DrawableSize(int& width, int& height) const;
    // Drawable pixels per window point.
    float PixelScale() const;
    // Frames per second of the display the window is on; 0 when SDL does not know.
    int RefreshRate() const;
    bool Focused() const;

    void SetVSync(bool enabled);
    void SetFullscreen(bool enabled);
    // Points, as a user's drag would set them.
    void Resize(int width, int height);
    void SwapBuffers();

private:
    SdlWindow();

    SdlSubsystems video;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
};

} // namespace engine::sdl
