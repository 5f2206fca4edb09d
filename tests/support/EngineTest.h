#pragma once

#include "engine/core/Engine.h"
#include "engine/time/FrameLoop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

namespace testing_support {

// Boots a fresh engine for each test and shuts it down afterwards, so no state leaks between tests.
class EngineTest : public ::testing::Test {
protected:
    static constexpr float FrameTime = 0.02f;

    void SetUp() override { engine::Engine::Boot(); }
    void TearDown() override { engine::Engine::Shutdown(); }

    static void RunFrames(int count, float frameTime = FrameTime) { engine::FrameLoop::RunFrames(count, frameTime); }

    // For work that finishes on another thread or process (workers, local servers): runs frames, giving the other
    // side a moment between them, until the predicate holds or the real-time limit passes.
    static bool RunUntilDone(const std::function<bool()>& done,
                             std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            engine::FrameLoop::RunFrame(FrameTime);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
};

} // namespace testing_support
