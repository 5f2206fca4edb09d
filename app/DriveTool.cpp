/*
 * Runs a drive session either by fixed batches of frames with a printed table, or inside a window
 * with a camera and display on the first car. Both ways go through StartDrive, which turns the
 * options into a DriveSetup and reports a failure on stderr, and both answer 1 on failure and 0
 * otherwise.
 */
#include "DriveTool.h"

#include "GameWindow.h"

#include "cars/controller/CarController.h"
#include "engine/core/SceneObject.h"
#include "engine/time/GameFrame.h"
#include "tools/DriveCameraRig.h"
#include "tools/DriveHud.h"
#include "tools/DriveSession.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Without a path this succeeds and leaves the script as it was constructed.
bool ReadScript(const std::string& path, Module::Cars::DriveScript& script, std::string& error) {
    return path.empty() || Module::Cars::DriveScript::ReadFile(path, script, error);
}

// The column widths match the header line in RunDrive, so change both together. The road value
// indexes RoadTagNames and has to lie within it.
void PrintState(const Module::Cars::DriveCarState& state) {
    std::printf("%8.2f %9.2f %4d %7.0f %9.2f %7.2f %9.2f %-8s %d\n", state.time, state.speedKmh, state.gear, state.rpm,
                state.position.x, state.position.y, state.position.z,
                RoadTagNames[static_cast<std::size_t>(state.road)], state.groundedWheels);
}

bool StartDrive(const CommandLine::Drive& options, bool playerInput, Module::Cars::DriveSession& session) {
    Module::Cars::DriveSetup setup;
    setup.scene = options.scene;
    setup.carId = options.carId;
    setup.level = options.level;
    setup.cars = options.cars;
    setup.spawn = options.spawn;
    setup.playerInput = playerInput;
    std::string error;
    // The script is read first, and a failure there skips starting the session, so error holds the
    // message of the step that failed.
    if (!ReadScript(options.script, setup.script, error) || !session.Start(setup, error)) {
        std::fprintf(stderr, "trelune --drive: %s\n", error.c_str());
        return false;
    }
    return true;
}

} // namespace

int RunDrive(const CommandLine::Drive& options) {
    Module::Cars::DriveSession session;
    if (!StartDrive(options, false, session)) {
        return 1;
    }
    const float step = engine::GameFrame::Seconds();
    // With a step of 0.02 s, an interval of 0.5 s gives 25 frames. At least 1 is needed, because
    // the loop below advances by this number and would not end with 0.
    const int framesPerLine = std::max(1, static_cast<int>(std::lround(options.every / step)));
    const int frames = static_cast<int>(std::lround(options.seconds / step));
    std::printf("%8s %9s %4s %7s %9s %7s %9s %-8s %s\n", "time_s", "speed_kmh", "gear", "rpm", "x", "y", "z", "road",
                "wheels");
    PrintState(session.State(0));
    for (int done = 0; done < frames; done += framesPerLine) {
        // The last batch is cut to what remains: 60 frames at 25 per line run as 25, 25 and 10.
        session.RunFrames(std::min(framesPerLine, frames - done));
        PrintState(session.State(0));
    }
    return 0;
}

int RunDriveInWindow(const CommandLine::Drive& options, GameWindow& window, const CommandLine& line) {
    Module::Cars::DriveSession session;
    if (!StartDrive(options, options.script.empty(), session)) {
        return 1;
    }
    engine::gl::GlLighting lighting = window.Renderer().Lighting();
    lighting.fog = true;
    window.Renderer().SetLighting(lighting);
    // Needs the started session for its car. Declared after the session, the rig and the display
    // are destroyed before it.
    const Module::Cars::DriveCameraRig rig(session.Car(0), options.style, options.angle);
    const Module::Cars::DriveHud hud;
    std::string error;
    if (!window.Run({line.frames, line.screenshot}, error)) {
        std::fprintf(stderr, "trelune --drive: %s\n", error.c_str());
        return 1;
    }
    PrintState(session.State(0));
    return 0;
}
