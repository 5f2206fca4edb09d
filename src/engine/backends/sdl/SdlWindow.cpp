/*
 * Opens an SDL window with its OpenGL context and wraps the later calls on it. Open goes from the
 * video subsystem to the driver check, the context attributes, the window and the context; a
 * failure on the way returns null with a reason, and the destructor releases what was already
 * made. The other methods use the window without a null check, which holds because Open hands out
 * only objects that have both handles.
 */
#include "engine/backends/sdl/SdlWindow.h"

#include "engine/core/Log.h"

#include <SDL.h>

#include <cstring>

namespace engine::sdl {

namespace {

// SDL reads these attributes when it creates a window and its context, so they must be set before
// SDL_CreateWindow; set later, they would not shape that window's pixel format.
void RequestCoreContext() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
}

// SDL falls back to drivers that draw into memory when no display answers (DISPLAY naming no server, or none set):
// a window there is never seen and never closed by the player.
bool ShowsWindows(const char* driver) {
    // A null name, meaning no driver is running, counts as showing nothing, and the test for it
    // must come before strcmp.
    return driver != nullptr && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
}

} // namespace

SdlWindow::SdlWindow() : video(SDL_INIT_VIDEO) {}

std::unique_ptr<SdlWindow> SdlWindow::Open(const Settings& settings, std::string& error) {
    std::unique_ptr<SdlWindow> result(new SdlWindow());
    if (!result->video.Started()) {
        error = "no display for a window: " + result->video.Error();
        return nullptr;
    }
    // The video subsystem can start successfully on a driver that shows nothing, so Started alone
    // does not prove there is a display.
    if (const char* driver = SDL_GetCurrentVideoDriver(); !ShowsWindows(driver)) {
        error = std::string("no display for a window: no X11 or Wayland display answers (SDL has only its ") +
                (driver ? driver : "no") + " video driver)";
        return nullptr;
    }
    RequestCoreContext();
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= settings.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0;
    flags |= settings.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    int width = settings.width;
    int height = settings.height;
    // Made at the desktop's size: without a window manager to enlarge it, a fullscreen window keeps the size it was
    // made with.
    SDL_DisplayMode desktop{};
    // If the desktop's mode cannot be read, the size from the settings stands.
    if (settings.fullscreen && SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
        width = desktop.w;
        height = desktop.h;
    }
    result->window =
        SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!result->window) {
        error = std::string("the window could not be opened: ") + SDL_GetError();
        return nullptr;
    }
    result->context = SDL_GL_CreateContext(result->window);
    if (!result->context) {
        error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        return nullptr;
    }
    // The swap interval belongs to the current context, so this has to follow
    // SDL_GL_CreateContext, which makes the new one current. A refusal is only logged and the
    // window still opens.
    result->SetVSync(settings.vsync);
    return result;
}

// The context goes before the window it was made for. The `video` member is destroyed after this
// body, so the subsystem outlives both. Either handle may be null when Open gave up early.
SdlWindow::~SdlWindow() {
    if (context) {
        SDL_GL_DeleteContext(context);
    }
    if (window) {
        SDL_DestroyWindow(window);
    }
}

void SdlWindow::DrawableSize(int& width, int& height) const {
    SDL_GL_GetDrawableSize(window, &width, &height);
}

// Compares widths only: 1280 points over 2560 pixels give 2.0. A zero width on either side gives
// 1.0, which avoids a division by zero and a scale of nothing.
float SdlWindow::PixelScale() const {
    int points = 0;
    int pixels = 0;
    int unused = 0;
    SDL_GetWindowSize(window, &points, &unused);
    SDL_GL_GetDrawableSize(window, &pixels, &unused);
    return points > 0 && pixels > 0 ? static_cast<float>(pixels) / static_cast<float>(points) : 1.0f;
}

int SdlWindow::RefreshRate() const {
    SDL_DisplayMode mode{};
    return SDL_GetWindowDisplayMode(window, &mode) == 0 ? mode.refresh_rate : 0;
}

bool SdlWindow::Focused() const {
    return (SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

void SdlWindow::SetVSync(bool enabled) {
    if (SDL_GL_SetSwapInterval(enabled ? 1 : 0) != 0) {
        Log::Info("The window could not turn vsync {}: {}", enabled ? "on" : "off", SDL_GetError());
    }
}

void SdlWindow::SetFullscreen(bool enabled) {
    // Zero flags bring the window back from fullscreen to windowed.
    if (SDL_SetWindowFullscreen(window, enabled ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning("The window could not {} fullscreen: {}", enabled ? "go" : "leave", SDL_GetError());
    }
}

void SdlWindow::Resize(int width, int height) {
    SDL_SetWindowSize(window, width, height);
}

void SdlWindow::SwapBuffers() {
    SDL_GL_SwapWindow(window);
}

} // namespace engine::sdl
