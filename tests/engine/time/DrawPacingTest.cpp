/*
 * Runs six game frames at each frame rate option and notes which of them were drawn, then checks
 * that the option leaves the length of a game frame alone.
 */
#include "engine/time/DrawPacing.h"

#include "engine/render/RenderSystem.h"
#include "engine/time/Time.h"
#include "support/EngineTest.h"

#include <string>

namespace {

using engine::DrawPacing;
using engine::Time;

using DrawPacingTest = testing_support::EngineTest;

TEST_F(DrawPacingTest, TheOptionPacesWhichGameFramesAreDrawnAndWhetherAWindowDrawsBetweenThem) {
    struct Case {
        int option;
        const char* drawnOfSixFrames;
        bool drawsBetweenFrames;
    };
    // 0: the screen's refresh is unknown.
    for (const Case& c :
         {Case{30, ".x.x.x", false}, Case{60, "xxxxxx", false}, Case{144, "xxxxxx", true}, Case{0, "xxxxxx", false}}) {
        Time::SetTargetFrameRate(c.option);
        std::string drawn;
        for (int frame = 0; frame < 6; ++frame) {
            RunFrames(1);
            // A frame was drawn if the last drawn frame is the current one. At option 30 half of
            // the 60 game frames a second are drawn, the second of each pair.
            drawn += engine::RenderSystem::LastDrawnFrame() == Time::FrameCount() ? 'x' : '.';
        }
        EXPECT_EQ(drawn, c.drawnOfSixFrames) << c.option << " fps";
        EXPECT_EQ(DrawPacing::DrawsBetweenFrames(), c.drawsBetweenFrames) << c.option << " fps";
    }
}

TEST_F(DrawPacingTest, TheGameFrameStaysOneSixtiethOfASecondAtEveryOption) {
    for (const int option : {30, 60, 144}) {
        Time::SetTargetFrameRate(option);
        RunFrames(1);
        EXPECT_EQ(Time::UnscaledDeltaTime(), 1.0f / 60.0f) << option << " fps";
    }
}

} // namespace
