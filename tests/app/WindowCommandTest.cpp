/*
 * Runs the built executable as a child process on the virtual display and judges it by its exit
 * code, its printed text and the last frame it saved. Run starts the child on the fixture's data
 * folder; Screenshot adds the frame count and the output file, then loads the picture.
 * Command-line arguments are the tests' control over a run, as they share no memory with it. What
 * a picture shows is checked by colour thresholds, pixel counts and differences between runs, not
 * against stored reference pictures.
 */
#include "CarPixels.h"

#include "engine/backends/support/Rgb.h"
#include "engine/backends/support/XvfbDisplay.h"
#include "engine/resources/Image.h"
#include "support/ChildProcess.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

using app_test::CarPixels;
using backend_test::Rgb;
using backend_test::ToRgb;

using testing_support::ChildResult;
using testing_support::RunChild;

// A drawn run on Mesa's software rasteriser takes seconds; one that reaches this hangs.
constexpr double Patience = 120.0;

// The executable in a window on the virtual display (1920x1080, no window manager), on a data folder of its own.
class WindowCommandTest : public testing::Test {
protected:
    void SetUp() override { REQUIRE_XVFB(); }

    // Leaves the exit code to the caller, because the usage-error test expects a failing one.
    ChildResult Run(std::vector<std::string> arguments) const {
        return RunChild(TRELUNE_EXECUTABLE, arguments, {{"TRELUNE_DATA_DIR", data.Path().string()}}, Patience);
    }
    // The last of a few frames of the run, as the window drew it; null when the run failed.
    std::unique_ptr<engine::Image> Screenshot(std::vector<std::string> arguments, int frames = 20) const {
        const std::string file = (data.Path() / "frame.png").string();
        // The arguments are taken by value, so these options are added to a copy and the caller's
        // list stays as it was.
        arguments.insert(arguments.end(), {"--frames", std::to_string(frames), "--screenshot", file});
        const ChildResult result = Run(arguments);
        // EXPECT, as ASSERT can't be used in a function that returns a value; the load is tried
        // even after a failed run, so callers check for null.
        EXPECT_EQ(result.exitCode, 0) << result.err;
        std::string error;
        std::unique_ptr<engine::Image> image = engine::Image::Load(file, error);
        EXPECT_NE(image, nullptr) << error;
        return image;
    }

    // GoogleTest builds a new fixture for each test, so tests don't share a folder, but the runs
    // within one test do.
    testing_support::TempFolder data;
};

TEST_F(WindowCommandTest, EveryRaceTrackDrivesInAWindowFromItsGridWithoutASpawnName) {
    for (const char* track :
         {"VellmarRidge", "FrostvanePass", "MirrowdaleWoods", "OstenRing", "QuillbeckRallycross", "DuskholmRallycross",
          "TarnwickDocks", "GlimmerfellIce", "SablecrestLoop", "TutorialTrack"}) {
        // Five frames are enough to show that the track loads and draws; a failure is recorded and
        // the loop goes on to the remaining tracks.
        const ChildResult result = Run({"--drive", track, "--window", "--frames", "5"});
        EXPECT_EQ(result.exitCode, 0) << track << ": " << result.err;
    }
}

TEST_F(WindowCommandTest, AFreeRaceAndAVersusRaceRunInAWindow) {
    for (const std::vector<std::string>& race : std::vector<std::vector<std::string>>{
             {"--race", "free", "--type", "rallycross", "--track", "DuskholmRallycross"},
             {"--race", "versus", "--car", "30001"}}) {
        // A copy, since the loop's list is const; race[1] stays the mode's name and labels the
        // failures.
        std::vector<std::string> arguments = race;
        arguments.insert(arguments.end(), {"--window", "--frames", "30"});
        const ChildResult result = Run(arguments);
        EXPECT_EQ(result.exitCode, 0) << race[1] << ": " << result.err;
        // The exit code alone wouldn't show that the race flow ran; the printed phase does.
        EXPECT_NE(result.out.find("phase LEVEL_LOADING"), std::string::npos) << race[1] << ": " << result.out;
    }
}

TEST_F(WindowCommandTest, TheTestScenesShowTheirRoad) {
    for (const char* scene : {"TestRoad", "TestGround"}) {
        const std::unique_ptr<engine::Image> frame = Screenshot({"--drive", scene, "--window"});
        ASSERT_NE(frame, nullptr) << scene;
        // Below the car, between it and the bottom edge: the road's grey, not the sky's clear colour.
        const Rgb below = ToRgb(frame->PixelAt(frame->Width() / 8, frame->Height() - frame->Height() / 20));
        // The mirrored point near the top edge, in the same column: in a 1280 x 720 frame the two
        // are (160, 684) and (160, 36).
        const Rgb above = ToRgb(frame->PixelAt(frame->Width() / 8, frame->Height() / 20));
        // The differences of the three channels are summed, so 10 in each, which makes 30, is
        // still too little.
        EXPECT_GT(std::abs(below.r - above.r) + std::abs(below.g - above.g) + std::abs(below.b - above.b), 30)
            << scene << ": the ground is drawn";
        EXPECT_LT(std::abs(below.r - below.b), 40) << scene << ": the road is grey";
    }
}

TEST_F(WindowCommandTest, FullscreenFillsTheScreenWithoutAWindowManager) {
    const std::unique_ptr<engine::Image> frame = Screenshot({"--drive", "TestGround", "--fullscreen"});
    ASSERT_NE(frame, nullptr);
    // The size of the virtual display itself, so a window that kept its own size fails here.
    EXPECT_EQ(frame->Width(), 1920);
    EXPECT_EQ(frame->Height(), 1080);
    // The far corners hold the picture too: the sky above, the ground below (in columns of the same scanline).
    const Rgb topLeft = ToRgb(frame->PixelAt(4, 4));
    const Rgb topRight = ToRgb(frame->PixelAt(1912, 4));
    const Rgb bottomRight = ToRgb(frame->PixelAt(1912, 1075));
    const Rgb bottomLeft = ToRgb(frame->PixelAt(4, 1075));
    // Exact equality along a row: a picture that stops short of the right edge would leave a
    // different colour there.
    EXPECT_EQ(topRight.r, topLeft.r);
    EXPECT_EQ(topRight.g, topLeft.g);
    EXPECT_EQ(topRight.b, topLeft.b);
    EXPECT_EQ(bottomRight.r, bottomLeft.r);
    EXPECT_EQ(bottomRight.g, bottomLeft.g);
    EXPECT_EQ(bottomRight.b, bottomLeft.b);
    // Four black corners would pass the equality checks above, so the sky must also have some
    // brightness.
    EXPECT_GT(topLeft.r + topLeft.g + topLeft.b, 60) << "a drawn sky, not an empty screen";
}

TEST_F(WindowCommandTest, TheDriveLooksThroughTheRaceCameraNearFarAndFromTheDriversSeat) {
    // A second and a half in: the rig has settled behind the car.
    constexpr int Frames = 90;
    // The three runs differ only in the angle, so a change in the car's pixel count comes from the
    // camera.
    const std::unique_ptr<engine::Image> near =
        Screenshot({"--drive", "TestRoad", "--window", "--angle", "TPS"}, Frames);
    const std::unique_ptr<engine::Image> far =
        Screenshot({"--drive", "TestRoad", "--window", "--angle", "TPS_FAR"}, Frames);
    const std::unique_ptr<engine::Image> seat =
        Screenshot({"--drive", "TestRoad", "--window", "--angle", "FPS"}, Frames);
    ASSERT_TRUE(near && far && seat);
    // A quarter of the frame's pixels, 230400 at 1280 x 720, which puts the lower limits at 230
    // car pixels for the near view and 115 for the far one.
    const int total = near->Width() * near->Height() / 4;
    EXPECT_GT(CarPixels(*near), total / 1000) << "the car is in view behind it";
    EXPECT_LT(CarPixels(*far), CarPixels(*near) * 9 / 10) << "the far angle shows the car smaller";
    // Without this lower limit, a car missing from the far view would pass as a smaller one.
    EXPECT_GT(CarPixels(*far), total / 2000);
    EXPECT_LT(CarPixels(*seat), CarPixels(*near) / 10) << "from the driver's seat the car is all but out of view";
}

TEST_F(WindowCommandTest, TheFollowStylesEachShowTheCarAndAnUnknownAngleOrStyleIsAUsageError) {
    for (const char* style : {"Drift", "Arcade"}) {
        const std::unique_ptr<engine::Image> frame =
            Screenshot({"--drive", "TestRoad", "--window", "--style", style}, 90);
        ASSERT_NE(frame, nullptr) << style;
        // The same limit as for the near view in the angle test: a quarter of the frame divided by
        // 1000.
        EXPECT_GT(CarPixels(*frame), frame->Width() * frame->Height() / 4000) << style;
    }
    // Each row pairs an option with a value it doesn't know and the list of valid values that the
    // error text must name.
    for (const auto& [option, value, valid] : {std::tuple{"--angle", "TOP", "TPS, TPS_FAR or FPS"},
                                               std::tuple{"--style", "Rallye", "Rally, Drift or Arcade"}}) {
        const ChildResult result = Run({"--drive", "TestRoad", "--window", option, value});
        // Exit code 2 marks a usage error, so a crash or another failure doesn't pass for one.
        EXPECT_EQ(result.exitCode, 2) << option;
        EXPECT_NE(result.err.find(valid), std::string::npos) << result.err;
    }
}

// The pixels within the share of the frame (left, top, right, bottom, from its top left) that pass the test.
int PixelsWithin(const engine::Image& frame, float left, float top, float right, float bottom,
                 bool (*passes)(const Rgb&)) {
    // The bounds are cut down to whole pixels, and the right and bottom ones are left out. At a
    // width of 1280, the shares 0.44 to 0.56 give columns 563 to 715. Shares must stay within 0 to
    // 1, or pixels outside the frame would be read.
    int count = 0;
    for (int y = static_cast<int>(top * frame.Height()); y < static_cast<int>(bottom * frame.Height()); ++y) {
        for (int x = static_cast<int>(left * frame.Width()); x < static_cast<int>(right * frame.Width()); ++x) {
            count += passes(ToRgb(frame.PixelAt(x, y))) ? 1 : 0;
        }
    }
    return count;
}

TEST_F(WindowCommandTest, TheDriveShowsTheHudOverItsCar) {
    // A second and a half in: the HUD has shown and its speedometer follows the car.
    const std::unique_ptr<engine::Image> frame = Screenshot({"--drive", "TestRoad", "--window"}, 90);
    ASSERT_NE(frame, nullptr);
    // Neither lambda captures anything, which lets them convert to the plain function pointer that
    // PixelsWithin takes.
    const auto white = [](const Rgb& pixel) { return pixel.r > 220 && pixel.g > 220 && pixel.b > 220; };
    const auto dark = [](const Rgb& pixel) { return pixel.r < 45 && pixel.g < 45 && pixel.b < 50; };
    // One per cent of the frame, 9216 pixels at 1280 x 720. The ring needs more than 460 white
    // pixels, and the dial more than 9216 dark ones in a box that covers 2.4 per cent of the
    // frame.
    const int corner = frame->Width() * frame->Height() / 100;
    EXPECT_GT(PixelsWithin(*frame, 0.9f, 0.0f, 1.0f, 0.15f, white), corner / 20) << "the pause button's ring";
    EXPECT_GT(PixelsWithin(*frame, 0.44f, 0.8f, 0.56f, 1.0f, dark), corner) << "the speedometer's dial";
}

// The share of pixels, in thousandths, where two frames of the same size differ clearly.
int DifferingPerMille(const engine::Image& a, const engine::Image& b) {
    // Looks at every second pixel of every second row, a quarter of the frame. The second frame is
    // read at the first one's coordinates, so both must have the same size.
    int differing = 0;
    int counted = 0;
    for (int y = 0; y < a.Height(); y += 2) {
        for (int x = 0; x < a.Width(); x += 2) {
            const Rgb p = ToRgb(a.PixelAt(x, y));
            const Rgb q = ToRgb(b.PixelAt(x, y));
            // The three channel differences are summed: 8 in each makes 24 and doesn't count yet,
            // 25 does.
            differing += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 24 ? 1 : 0;
            ++counted;
        }
    }
    // Whole-number division rounds down, and the lower bound of 1 keeps an empty frame from
    // dividing by zero. At 1280 x 720, 230400 pixels are looked at, so a result of 2 takes at
    // least 461 differing ones.
    return differing * 1000 / std::max(counted, 1);
}

TEST_F(WindowCommandTest, EveryCatalogueCarDrivesItsOwnModelAndNoTwoLookAlike) {
    const std::vector<const char*> cars = {"10001",  "10002",  "10003",  "10004",  "10005",  "30001",  "30002",
                                           "30003",  "30004",  "30005",  "30006",  "500001", "500002", "500003",
                                           "500004", "500005", "600001", "600002", "600003", "600004", "700001",
                                           "700002", "700003", "700004", "800001", "800002", "800003", "800004"};
    std::vector<std::unique_ptr<engine::Image>> frames;
    // The run without a car comes first, so frames[i] belongs to cars[i - 1] from index 1 on.
    frames.push_back(Screenshot({"--drive", "TestRoad", "--window"}));
    for (const char* car : cars) {
        frames.push_back(Screenshot({"--drive", "TestRoad", "--car", car, "--window"}));
        ASSERT_NE(frames.back(), nullptr) << car;
    }
    // The loop has checked the cars' frames; this checks the first one before the comparisons
    // dereference them all.
    ASSERT_NE(frames.front(), nullptr);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        // Starting past i compares each pair once: 29 frames make 406 pairs. It also keeps j at 1
        // or more, so cars[j - 1] is valid.
        for (std::size_t j = i + 1; j < frames.size(); ++j) {
            const std::string first = i == 0 ? "the shared template" : cars[i - 1];
            EXPECT_GE(DifferingPerMille(*frames[i], *frames[j]), 2) << first << " and " << cars[j - 1] << " look alike";
        }
    }
}

} // namespace
