#include "Backends.h"
#include "CommandLine.h"
#include "DriveTool.h"

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/time/FrameLoop.h"
#include "engine/time/Time.h"
#include "game/BootGame.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr float HeadlessFrameTime = 1.0f / 60.0f;
constexpr int DefaultHeadlessFrames = 600;

int RunHeadless(int frames) {
    if (!engine::SceneManager::LoadScene(0)) {
        engine::Log::Error("The boot scene could not be loaded; is content/ complete?");
        return 1;
    }
    engine::FrameLoop::RunFrames(frames, HeadlessFrameTime);
    const engine::Scene* scene = engine::SceneManager::GetActiveScene();
    std::printf("Ran %lld frames (%.2f s of game time) in scene '%s' with %d objects.\n",
                static_cast<long long>(engine::Time::FrameCount()), engine::Time::GameTime(),
                scene ? scene->Name().c_str() : "none", scene ? scene->ObjectCount() : 0);
    return 0;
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
    BootGame();
    InstallBackends(line.headless);
    const int status = line.drive ? RunDrive(*line.drive) : RunHeadless(line.frames.value_or(DefaultHeadlessFrames));
    ShutdownGame();
    return status;
}
