/*
 * Checks how SDL's keyboard, mouse and finger events become the engine's input state. Tests push
 * events into SDL's queue, run a frame to have them drained, and read the result through Input.
 * One test plays the same key script through the scripted backend and expects identical readings
 * frame by frame; others cover taps shorter than a frame, the mouse as a touch, the wheel, and
 * several fingers at once.
 */
#include "engine/backends/sdl/SdlInputTest.h"
#include "engine/input/ScriptedInput.h"

#include <memory>
#include <vector>

namespace {

using engine::Input;
using engine::Key;
using sdl_test::SdlInputTest;

// What one frame shows of a key, gathered so that whole runs can be compared with a single ==. The
// axis is compared exactly, so both backends must also agree on its value in each frame.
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
            backend_test::PushKey(SDL_SCANCODE_RIGHT, step > 0);
        }
        Frame();
        sdlReadings.push_back(ReadKey(Key::RightArrow));
    }

    auto scripted = std::make_shared<engine::ScriptedInput>();
    Input::SetBackend(scripted);
    // An idle frame, like the one SetUp runs before the SDL half. The script leaves the key up, so
    // both runs start from a released key.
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
    // Guards against two runs that agree only because neither saw the key. Index 1 is the frame of
    // the press, so index 2 is the second frame of the hold.
    EXPECT_FLOAT_EQ(sdlReadings[2].horizontal, 1.0f);
}

// Both events are drained in the same frame. If the last one simply won, the tap would be lost, so
// the release has to show one frame later than the press.
TEST_F(SdlInputTest, KeyTappedBetweenTwoFramesIsHeldForOneFrame) {
    backend_test::PushKey(SDL_SCANCODE_A, true);
    backend_test::PushKey(SDL_SCANCODE_A, false);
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
    // SDL counts y down from the top and the engine up from the bottom: in a drawable 360 high at
    // scale 1, y 60 becomes 300.
    EXPECT_FLOAT_EQ(Input::GetTouch(0).position.y, static_cast<float>(height) - 60.0f * scale);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::TouchSupported());

    // The same event is sent again with only its type and state changed, so the release lands
    // where the press did.
    event.type = SDL_MOUSEBUTTONUP;
    event.button.state = SDL_RELEASED;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
    Frame();
    // An ended touch is still counted in the frame that reports its end.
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
    // Nothing is pushed before this frame: the axis gives the movement of one frame and must fall
    // back to zero by itself.
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.0f);
}

} // namespace

namespace {

// Adds finger events, and the mouse events that come with them, to the SDL input fixture, along
// with the conversion that gives the expected touch position.
class SdlFingerTest : public SdlInputTest {
protected:
    // A finger event at a fraction of the window, from its top-left corner, as SDL reports fingers.
    void PushFinger(Uint32 type, SDL_FingerID finger, float x, float y) {
        SDL_Event event{};
        event.type = type;
        event.tfinger.touchId = 1;
        event.tfinger.fingerId = finger;
        event.tfinger.x = x;
        event.tfinger.y = y;
        event.tfinger.windowID = SDL_GetWindowID(window->Handle());
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }
    // The mouse event SDL makes from a touch.
    void PushTouchMouse(Uint32 type, int x, int y) {
        SDL_Event event{};
        event.type = type;
        // This id marks the mouse event as made from a touch; without it the event would look like
        // a real mouse press.
        event.button.which = SDL_TOUCH_MOUSEID;
        event.button.windowID = SDL_GetWindowID(window->Handle());
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.x = x;
        event.button.y = y;
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }
    // Turns a window fraction from the top-left into drawable pixels from the bottom-left: in a
    // 640 by 360 drawable, (0.25, 0.75) gives (160, 90).
    engine::Vector2 Drawable(float x, float y) const {
        int width = 0;
        int height = 0;
        window->DrawableSize(width, height);
        return {x * static_cast<float>(width), (1.0f - y) * static_cast<float>(height)};
    }
};

TEST_F(SdlFingerTest, FingersAreTouchesInDrawablePixelsFromTheBottomLeftAndTwoHoldTogether) {
    EXPECT_FALSE(Input::TouchSupported());
    PushFinger(SDL_FINGERDOWN, 77, 0.25f, 0.75f);
    // The same point as finger 77 in window units: 0.25 * 640 = 160 and 0.75 * 360 = 270.
    PushTouchMouse(SDL_MOUSEBUTTONDOWN, 160, 270);
    PushFinger(SDL_FINGERDOWN, 91, 0.75f, 0.5f);
    Frame();
    EXPECT_TRUE(Input::TouchSupported());
    ASSERT_EQ(Input::TouchCount(), 2) << "the mouse SDL made from a touch is dropped";
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).position, Drawable(0.25f, 0.75f));
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).position, Drawable(0.75f, 0.5f));
    // Two fingers held together must not read as the second mouse button.
    EXPECT_FALSE(Input::GetMouseButton(1));

    PushFinger(SDL_FINGERMOTION, 91, 0.8f, 0.5f);
    PushFinger(SDL_FINGERUP, 77, 0.25f, 0.75f);
    PushTouchMouse(SDL_MOUSEBUTTONUP, 160, 270);
    Frame();
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, engine::TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(1).phase, engine::TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(1).position, Drawable(0.8f, 0.5f));
    // The ended touch is gone now, so the remaining finger moves from index 1 to index 0. Index
    // and fingerId are different things.
    Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1) << "a finger keeps its id while it is down";

    PushFinger(SDL_FINGERDOWN, 5, 0.5f, 0.5f);
    Frame();
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 0) << "a new finger takes the lowest free id";
}

} // namespace
