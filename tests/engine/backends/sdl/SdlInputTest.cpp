#include "engine/backends/sdl/SdlInputTest.h"
#include "engine/input/ScriptedInput.h"

#include <memory>
#include <vector>

namespace {

using engine::Input;
using engine::Key;
using sdl_test::SdlInputTest;

struct KeyReading {
    bool held;
    bool down;
    bool up;
    float horizontal;
    friend bool operator==(const KeyReading&, const KeyReading&) = default;
};

KeyReading ReadKey(Key key) {
    return {Input::GetKey(key), Input::GetKeyDown(key), Input::GetKeyUp(key), Input::GetAxis("Horizontal")};
}

// Per frame: +1 presses the key before the frame, -1 releases it, 0 leaves it.
const std::vector<int> KeyScript = {0, 1, 0, 0, -1, 0, 1, -1, 0};

TEST_F(SdlInputTest, KeyPressAndReleaseReachTheStateInTheScriptedInputsFrameOrder) {
    std::vector<KeyReading> sdlReadings;
    for (int step : KeyScript) {
        if (step != 0) {
            PushKey(SDL_SCANCODE_RIGHT, step > 0);
        }
        Frame();
        sdlReadings.push_back(ReadKey(Key::RightArrow));
    }

    auto scripted = std::make_shared<engine::ScriptedInput>();
    Input::SetBackend(scripted);
    RunFrames(1);
    std::vector<KeyReading> scriptedReadings;
    for (int step : KeyScript) {
        if (step != 0) {
            step > 0 ? scripted->Press(Key::RightArrow) : scripted->Release(Key::RightArrow);
        }
        RunFrames(1);
        scriptedReadings.push_back(ReadKey(Key::RightArrow));
    }
    EXPECT_EQ(sdlReadings, scriptedReadings);
    EXPECT_FLOAT_EQ(sdlReadings[2].horizontal, 1.0f);
}

TEST_F(SdlInputTest, KeyTappedBetweenTwoFramesIsHeldForOneFrame) {
    PushKey(SDL_SCANCODE_A, true);
    PushKey(SDL_SCANCODE_A, false);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(Key::A));
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), -1.0f);
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(Key::A));
    EXPECT_FALSE(Input::GetKey(Key::A));
}

TEST_F(SdlInputTest, MousePressIsThePrimaryTouchAtDrawablePixelsFromTheBottomLeft) {
    SDL_Event event{};
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.windowID = SDL_GetWindowID(window->Handle());
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = SDL_PRESSED;
    event.button.x = 100;
    event.button.y = 60;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
    Frame();

    int width = 0;
    int height = 0;
    window->DrawableSize(width, height);
    const float scale = window->PixelScale();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, engine::TouchPhase::Began);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).position.x, 100.0f * scale);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).position.y, static_cast<float>(height) - 60.0f * scale);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::TouchSupported());

    event.type = SDL_MOUSEBUTTONUP;
    event.button.state = SDL_RELEASED;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
    Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, engine::TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

TEST_F(SdlInputTest, WheelTurnsForOneFrame) {
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    event.wheel.y = 2;
    event.wheel.preciseY = 2.0f;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 2.0f);
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.0f);
}

} // namespace
