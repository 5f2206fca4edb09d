#pragma once

#include "engine/backends/sdl/SdlInput.h"
#include "engine/backends/sdl/SdlPlatform.h"
#include "engine/backends/sdl/SdlWindow.h"
#include "engine/backends/support/PushedInput.h"
#include "engine/backends/support/XvfbDisplay.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "support/EngineTest.h"

#include <SDL.h>

#include <memory>
#include <string>

namespace sdl_test {

// A booted engine whose platform and input are SDL's, with a hidden window on a virtual display.
class SdlInputTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        REQUIRE_XVFB();
        EngineTest::SetUp();
        std::string error;
        engine::sdl::SdlWindow::Settings settings;
        settings.hidden = true;
        settings.width = 640;
        settings.height = 360;
        settings.vsync = false;
        window = engine::sdl::SdlWindow::Open(settings, error);
        ASSERT_TRUE(window) << error;
        input = std::make_shared<engine::sdl::SdlInput>();
        ASSERT_TRUE(input->Started()) << input->Error();
        platform = std::make_shared<engine::sdl::SdlPlatform>(*window, input);
        engine::Platform::SetBackend(platform);
        engine::Input::SetBackend(input);
        Frame(); // the window's own start-up events
    }

    void TearDown() override {
        engine::Input::SetBackend(nullptr);
        engine::Platform::SetBackend(nullptr);
        platform.reset();
        input.reset();
        window.reset();
        if (engine::Engine::IsBooted()) {
            EngineTest::TearDown();
        }
    }

    // One frame: the platform drains SDL's queue before input is read.
    static void Frame() { RunFrames(1); }

    std::unique_ptr<engine::sdl::SdlWindow> window;
    std::shared_ptr<engine::sdl::SdlInput> input;
    std::shared_ptr<engine::sdl::SdlPlatform> platform;
};

} // namespace sdl_test
