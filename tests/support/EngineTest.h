#pragma once

#include "engine/core/Engine.h"
#include "engine/tasks/Worker.h"
#include "engine/time/FrameLoop.h"
#include "engine/time/GameFrame.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

namespace testing_support {

// Boots a fresh engine for each test and shuts it down afterwards, so no state leaks between tests.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Engine::Boot(); }
    void TearDown() override { engine::Engine::Shutdown(); }

    // The game frame's length, as everywhere in the game.
    static float FrameTime() { return engine::GameFrame::Seconds(); }
    static void RunFrames(int count) { engine::GameFrame::Run(count); }
    // The game frames of the given game time.
    static void RunSeconds(float seconds) { engine::GameFrame::Run(engine::GameFrame::In(seconds)); }
    // Game frames until the given number of physics steps has run (a 1/60 s frame runs at most one, the fixed step
    // being 0.02 s).
    static void RunSteps(int count) {
        for (int done = 0; done < count; done += engine::FrameLoop::FixedStepsLastFrame()) {
            engine::GameFrame::Run();
        }
    }
    // Frames of another length, for the engine's tests of the loop itself.
    static void RunFrames(int count, float frameTime) { engine::FrameLoop::RunFrames(count, frameTime); }

    // For work that finishes on another thread or process (workers, local servers): runs frames, giving the other
    // side a moment between them, until the predicate holds or the real-time limit passes.
    static bool RunUntilDone(const std::function<bool()>& done,
                             std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            engine::GameFrame::Run();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // For work on worker threads (network, file I/O) that the game awaits: before each frame every started work has
    // ended, so no game time passes while a transfer is under way and a game-time limit never races the other side,
    // however slow the machine. Runs frames until the predicate holds or `maxFrames` have run.
    static bool RunWithWorkersSettled(const std::function<bool()>& done, int maxFrames = 100'000) {
        for (int frame = 0; !done(); ++frame) {
            if (frame == maxFrames) {
                return false;
            }
            engine::Worker::WaitIdle();
            engine::GameFrame::Run();
        }
        return true;
    }
};

} // namespace testing_support
