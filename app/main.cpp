#include "Backends.h"
#include "CommandLine.h"
#include "DriveTool.h"
#include "GameWindow.h"
#include "NotificationsCommand.h"
#include "RaceCommand.h"
#include "RecordingCommand.h"
#include "StoreSandboxCommand.h"

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/device/Application.h"
#include "engine/net/Http.h"
#include "engine/storage/DataFolderLock.h"
#include "engine/time/GameFrame.h"
#include "engine/time/Time.h"
#include "game/BootGame.h"
#include "online/gameservices/DesktopGameServicesPlatform.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int DefaultHeadlessFrames = 600;
// The tutorial's film and the 13 s of the race camera's hand-over that follow it.
constexpr float TutorialRecordingSeconds = 40.0f;

int RunHeadless(int frames) {
    if (!engine::SceneManager::LoadScene(0)) {
        engine::Log::Error("The boot scene could not be loaded; is content/ complete?");
        return 1;
    }
    // Frames run back to back, but while a transfer is in flight real time catches up with each frame, so the game's
    // time-outs give the network the time they say.
    for (int frame = 0; frame < frames; ++frame) {
        engine::GameFrame::Run();
        if (engine::Http::InFlight() > 0) {
            std::this_thread::sleep_for(std::chrono::duration<double>(engine::GameFrame::Seconds()));
        }
    }
    const engine::Scene* scene = engine::SceneManager::GetActiveScene();
    std::printf("Ran %lld frames (%.2f s of game time) in scene '%s' with %d objects.\n",
                static_cast<long long>(engine::Time::FrameCount()), engine::Time::GameTime(),
                scene ? scene->Name().c_str() : "none", scene ? scene->ObjectCount() : 0);
    return 0;
}

bool DisplayExists() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

// The window the command line asks for: always with --window, --fullscreen or --screenshot, else where a display
// exists, except for the headless drive tool. Null runs headless; `failed` is set when a window was required.
std::unique_ptr<GameWindow> OpenWindow(const CommandLine& line, bool& failed) {
    const bool required = line.window || line.fullscreen || !line.screenshot.empty();
    if (line.headless || line.recordTutorial || (!required && (line.drive || line.race || !DisplayExists()))) {
        return nullptr;
    }
    GameWindow::Options options;
    options.fullscreen = line.fullscreen;
    // A screenshot run draws its frames unseen and silent.
    options.hidden = !line.screenshot.empty();
    std::string error;
    std::unique_ptr<GameWindow> window = GameWindow::Open(options, error, line.size);
    if (!window) {
        failed = required;
        std::fprintf(stderr, "trelune: %s%s\n", error.c_str(), required ? "" : "; running headless");
    }
    return window;
}

int RunInWindow(GameWindow& window, const CommandLine& line) {
    if (!engine::SceneManager::LoadScene(0)) {
        engine::Log::Error("The boot scene could not be loaded; is content/ complete?");
        return 1;
    }
    std::string error;
    if (!window.Run({line.frames, line.screenshot}, error)) {
        std::fprintf(stderr, "trelune: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

int Run(const CommandLine& line) {
    bool failed = false;
    std::unique_ptr<GameWindow> window = OpenWindow(line, failed);
    if (failed) {
        return 1;
    }
    if (line.drive) {
        return window ? RunDriveInWindow(*line.drive, *window, line) : RunDrive(*line.drive);
    }
    if (line.race) {
        return window ? RunRaceInWindow(*line.race, *window, line) : RunRace(*line.race);
    }
    if (line.recordTutorial) {
        return RecordTutorialCars(*line.recordTutorial, TutorialRecordingSeconds);
    }
    return window ? RunInWindow(*window, line) : RunHeadless(line.frames.value_or(DefaultHeadlessFrames));
}

// The game's hold on its data folder; null (the reason printed) when another game has it.
std::unique_ptr<engine::DataFolderLock> LockDataFolder() {
    std::string error;
    std::unique_ptr<engine::DataFolderLock> lock = engine::DataFolderLock::Take(engine::DataFolder::Shared(), error);
    if (!lock) {
        std::fprintf(stderr, "trelune: %s\n", error.c_str());
    }
    return lock;
}

} // namespace

int main(int argc, char** argv) {
    const CommandLine line = CommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc));
    if (!line.error.empty()) {
        std::fprintf(stderr, "trelune: %s\n%s", line.error.c_str(), CommandLine::Usage());
        return 2;
    }
    if (line.help) {
        std::fputs(CommandLine::Usage(), stdout);
        return 0;
    }
    if (line.listNotifications) {
        return ListNotifications();
    }
    if (line.storeSandbox) {
        // Edited only while no game runs on the folder, which hands the account's orders over as it starts.
        const std::unique_ptr<engine::DataFolderLock> lock = LockDataFolder();
        return lock ? StoreSandboxCommand(line.storeSandbox->action, line.storeSandbox->orderId) : 1;
    }
    // The drive tool never saves, so it may run beside a game on the same data folder.
    std::unique_ptr<engine::DataFolderLock> folderLock;
    if (!line.drive) {
        if (!(folderLock = LockDataFolder())) {
            return 1;
        }
        // What fell due while the game was closed shows as it starts.
        ShowDueNotifications();
    }
    if (line.notificationPermissionAllow) {
        AnswerNotificationRequests(*line.notificationPermissionAllow);
    }
    if (line.tapNotification && !TapNotification(*line.tapNotification)) {
        return 1;
    }
    try {
        BootGame();
    } catch (const BootError& error) {
        std::fprintf(stderr, "trelune: %s\n", error.what());
        return 1;
    }
    InstallNullBackends();
    Module::Online::DesktopGameServicesPlatform::SetAccountsEnabled(!line.noAccount);
    const int status = Run(line);
    // A run that ends by its frame count ends as a quit does: the game schedules its notifications and saves.
    if (!engine::Application::QuitRequested()) {
        engine::Application::Quit(status);
    }
    ShutdownGame();
    return status;
}
