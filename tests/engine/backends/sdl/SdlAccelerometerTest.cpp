#include "engine/backends/sdl/SdlAccelerometer.h"
#include "engine/backends/sdl/SdlInputTest.h"
#include "engine/input/ScriptedInput.h"

#include <gtest/gtest.h>

namespace {

using engine::Input;
using engine::Vector3;
using engine::sdl::SdlAccelerometer;
using sdl_test::SdlInputTest;

struct TurnCase {
    SDL_DisplayOrientation orientation;
    float reading[3]; // m/s², as SDL reports it
    Vector3 gravity;  // g, in the screen's frame
};

// A device tipped so that the earth pulls towards its natural right edge, read in each way the screen may be shown,
// then lying flat and held upright.
const TurnCase TurnCases[] = {
    {SDL_ORIENTATION_PORTRAIT, {-SDL_STANDARD_GRAVITY, 0.0f, 0.0f}, Vector3(1.0f, 0.0f, 0.0f)},
    {SDL_ORIENTATION_PORTRAIT_FLIPPED, {-SDL_STANDARD_GRAVITY, 0.0f, 0.0f}, Vector3(-1.0f, 0.0f, 0.0f)},
    {SDL_ORIENTATION_LANDSCAPE, {-SDL_STANDARD_GRAVITY, 0.0f, 0.0f}, Vector3(0.0f, 1.0f, 0.0f)},
    {SDL_ORIENTATION_LANDSCAPE_FLIPPED, {-SDL_STANDARD_GRAVITY, 0.0f, 0.0f}, Vector3(0.0f, -1.0f, 0.0f)},
    {SDL_ORIENTATION_UNKNOWN, {-SDL_STANDARD_GRAVITY, 0.0f, 0.0f}, Vector3(1.0f, 0.0f, 0.0f)},
    // The pull towards the natural top edge, which a landscape screen (natural right edge up) shows at its left.
    {SDL_ORIENTATION_LANDSCAPE, {0.0f, -SDL_STANDARD_GRAVITY, 0.0f}, Vector3(-1.0f, 0.0f, 0.0f)},
    {SDL_ORIENTATION_LANDSCAPE, {0.0f, 0.0f, SDL_STANDARD_GRAVITY}, Vector3(0.0f, 0.0f, -1.0f)},
    {SDL_ORIENTATION_PORTRAIT, {0.0f, SDL_STANDARD_GRAVITY, 0.0f}, Vector3(0.0f, -1.0f, 0.0f)},
};

TEST(SdlAccelerometerTest, ReadingsBecomeTheEarthsPullInGInTheShownScreensFrame) {
    for (const TurnCase& turn : TurnCases) {
        const Vector3 gravity = SdlAccelerometer::ToScreenGravity(turn.reading, turn.orientation);
        EXPECT_NEAR(gravity.x, turn.gravity.x, 1e-5f) << turn.orientation;
        EXPECT_NEAR(gravity.y, turn.gravity.y, 1e-5f) << turn.orientation;
        EXPECT_NEAR(gravity.z, turn.gravity.z, 1e-5f) << turn.orientation;
    }
}

// The virtual display's desktop has no accelerometer: the game is told so, and tilt reads a device lying flat.
TEST_F(SdlInputTest, WithoutAnAccelerometerTheEngineSaysSoAndTheDeviceLiesFlat) {
    Frame();
    EXPECT_FALSE(Input::AccelerometerSupported());
    EXPECT_EQ(Input::Acceleration(), Vector3(0.0f, 0.0f, -1.0f));
}

TEST(ScriptedInputTest, ActsAsAPhoneWithAnAccelerometerUntilToldOtherwise) {
    engine::ScriptedInput scripted;
    engine::InputState state;
    scripted.Poll(state);
    EXPECT_TRUE(state.accelerometerSupported);
    scripted.SetAccelerometerSupported(false);
    scripted.Poll(state);
    EXPECT_FALSE(state.accelerometerSupported);
}

} // namespace
