#pragma once

#include "engine/backends/gl/GlTest.h"
#include "engine/backends/sdl/SdlPlatform.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderSystem.h"

#include <memory>

namespace gl_test {

// Drawing the way the game draws: the render system hands its draw list to the GL back end, and the screen is sized
// by the window.
class GlEngineTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        shared = std::shared_ptr<engine::gl::GlRenderer>(renderer.release());
        engine::RenderSystem::SetBackend(shared);
        platform = std::make_shared<engine::sdl::SdlPlatform>(*window, std::make_shared<engine::sdl::SdlInput>());
        engine::Platform::SetBackend(platform);
        RunFrames(1);
    }

    void TearDown() override {
        engine::RenderSystem::SetBackend(nullptr);
        engine::Platform::SetBackend(nullptr);
        platform.reset();
        shared.reset();
        GlTest::TearDown();
    }

    std::shared_ptr<engine::gl::GlRenderer> shared;
    std::shared_ptr<engine::sdl::SdlPlatform> platform;
};

} // namespace gl_test
