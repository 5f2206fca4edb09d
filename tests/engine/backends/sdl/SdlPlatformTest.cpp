/*
 * Checks what the SDL platform passes on beyond input: the drawable size, focus and pause, the
 * request to quit, and the clipboard. Most tests push an SDL event or change the window, run a
 * frame so that the platform handles it, and read Screen, Application or a camera. The clipboard
 * is used directly and needs no frame.
 */
#include "engine/backends/sdl/SdlDesktop.h"
#include "engine/backends/sdl/SdlInputTest.h"
#include "engine/core/SceneObject.h"
#include "engine/device/Application.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"

#include <chrono>
#include <thread>

namespace {

using engine::Application;
using sdl_test::SdlInputTest;

// Fakes a change of window state by queueing its event, so the tests do not depend on a window
// manager to act on the hidden window.
void PushWindowEvent(SDL_Window* window, SDL_WindowEventID id) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = SDL_GetWindowID(window);
    event.window.event = static_cast<Uint8>(id);
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

TEST_F(SdlInputTest, ResizeChangesTheDrawableSizeAndTheCamerasAspect) {
    engine::Camera& camera = engine::SceneObject::Create("Camera").AddComponent<engine::Camera>();
    Frame();
    EXPECT_EQ(engine::Screen::Width(), 640);
    EXPECT_EQ(engine::Screen::Height(), 360);
    EXPECT_FLOAT_EQ(camera.Aspect(), 640.0f / 360.0f);

    window->Resize(400, 400);
    // The X server answers the resize in its own time.
    for (int i = 0; i < 200 && engine::Screen::Width() != 400; ++i) {
        // At most 200 waits of 5 ms, about a second. If the size never arrives, the loop ends and
        // the checks below fail.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        Frame();
    }
    EXPECT_EQ(engine::Screen::Width(), 400);
    EXPECT_EQ(engine::Screen::Height(), 400);
    EXPECT_FLOAT_EQ(engine::Screen::PixelScale(), 1.0f);
    EXPECT_FLOAT_EQ(camera.Aspect(), 1.0f);
}

TEST_F(SdlInputTest, FocusMinimiseAndRestoreReachTheApplication) {
    int pauses = 0;
    Application::AddPauseHandler([&](bool) { ++pauses; });
    PushWindowEvent(window->Handle(), SDL_WINDOWEVENT_FOCUS_LOST);
    Frame();
    EXPECT_FALSE(Application::IsFocused());
    PushWindowEvent(window->Handle(), SDL_WINDOWEVENT_FOCUS_GAINED);
    // Queued behind the focus event in the same frame, so both must take effect: minimising pauses
    // the application but leaves it focused.
    PushWindowEvent(window->Handle(), SDL_WINDOWEVENT_MINIMIZED);
    Frame();
    EXPECT_TRUE(Application::IsFocused());
    EXPECT_TRUE(Application::IsPaused());
    PushWindowEvent(window->Handle(), SDL_WINDOWEVENT_RESTORED);
    Frame();
    EXPECT_FALSE(Application::IsPaused());
    // One call for minimising and one for restoring; losing and gaining focus must not call the
    // handler.
    EXPECT_EQ(pauses, 2);
}

TEST_F(SdlInputTest, ClosingTheWindowAsksTheApplicationToQuit) {
    EXPECT_FALSE(Application::QuitRequested());
    SDL_Event event{};
    event.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
    Frame();
    EXPECT_TRUE(Application::QuitRequested());
}

TEST_F(SdlInputTest, ClipboardTextGoesThroughTheDesktop) {
    engine::sdl::SdlClipboard clipboard;
    clipboard.SetText("lap 1:02.345");
    EXPECT_EQ(clipboard.GetText(), "lap 1:02.345");
}

} // namespace
