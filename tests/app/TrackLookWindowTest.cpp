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
#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using app_test::StrongHue;
using backend_test::Rgb;
using backend_test::ToRgb;
using testing_support::ChildResult;
using testing_support::RunChild;

constexpr double Patience = 120.0;
// Small enough for the software rasteriser to draw a drive in seconds, large enough for the props to show.
constexpr const char* WindowSize = "640x360";
// Frames from the start: the car on its grid under the intro camera. Frames into the drive: the car is well along
// the road from its grid.
constexpr int StartFrames = 20;
constexpr int DriveFrames = 150;
constexpr int MinColours = 1000;
// Two pictures of different places differ in at least this share of their pixels.
constexpr double MinDifference = 0.1;

// What a place must show in its picture: a share of the frame whose pixels pass the test.
struct Look {
    const char* what;
    std::function<bool(const Rgb&)> pixel;
    double share;
};

bool Foliage(const Rgb& p) {
    return p.g > p.r + 8 && p.g > p.b + 8 && p.g < 170;
}

bool Snow(const Rgb& p) {
    return p.r > 185 && p.g > 185 && p.b > 190;
}

// A container's red or blue side.
bool Container(const Rgb& p) {
    const float hue = StrongHue(p);
    return hue >= 0.0f && (hue < 15.0f || hue > 345.0f || (hue > 205.0f && hue < 235.0f));
}

// A track's two weathers and what each picture of it must show.
struct Track {
    const char* name;
    const char* second;
    std::vector<Look> looks;
};

const std::vector<Track> Tracks = {
    {"VellmarRidge", "VellmarRidge_Rainy", {}},
    {"FrostvanePass", "FrostvanePass_Sunny", {{"snow", Snow, 0.2}}},
    {"MirrowdaleWoods", "MirrowdaleWoods_Sunny", {{"trees", Foliage, 0.03}}},
    {"OstenRing", "OstenRing_Rainy", {}},
    {"QuillbeckRallycross", "QuillbeckRallycross_Rainy", {}},
    {"DuskholmRallycross", "DuskholmRallycross_Sunny", {}},
    {"TarnwickDocks", "TarnwickDocks_Sunny", {{"containers", Container, 0.002}}},
    {"GlimmerfellIce", "GlimmerfellIce_Sunny", {{"snow", Snow, 0.15}}},
    {"SablecrestLoop", "SablecrestLoop_Rainy", {}},
    {"TutorialTrack", "TutorialTrack_Rainy", {}},
};

int Colours(const engine::Image& image) {
    std::set<std::uint32_t> colours;
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            colours.insert(image.PixelAt(x, y) >> 8);
        }
    }
    return static_cast<int>(colours.size());
}

double Share(const engine::Image& image, const std::function<bool(const Rgb&)>& test) {
    int count = 0;
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            count += test(ToRgb(image.PixelAt(x, y))) ? 1 : 0;
        }
    }
    return static_cast<double>(count) / (image.Width() * image.Height());
}

// The share of pixels that differ clearly between two pictures of one size.
double Difference(const engine::Image& a, const engine::Image& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) {
        return 1.0;
    }
    int differing = 0;
    for (int y = 0; y < a.Height(); ++y) {
        for (int x = 0; x < a.Width(); ++x) {
            const Rgb p = ToRgb(a.PixelAt(x, y));
            const Rgb q = ToRgb(b.PixelAt(x, y));
            differing += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 24 ? 1 : 0;
        }
    }
    return static_cast<double>(differing) / (a.Width() * a.Height());
}

std::string PrintName(const testing::TestParamInfo<Track>& info) {
    return info.param.name;
}

// The executable driving a track's race scenes in a window on the virtual display, on a data folder of its own.
class TrackLookWindowTest : public testing::TestWithParam<Track> {
protected:
    void SetUp() override { REQUIRE_XVFB(); }

    std::unique_ptr<engine::Image> Screenshot(const std::string& scene, int frames) const {
        const std::string file = (data.Path() / "frame.png").string();
        const ChildResult result = RunChild(TRELUNE_EXECUTABLE,
                                            {"--drive", scene, "--window", "--size", WindowSize, "--frames",
                                             std::to_string(frames), "--screenshot", file},
                                            {{"TRELUNE_DATA_DIR", data.Path().string()}}, Patience);
        EXPECT_EQ(result.exitCode, 0) << scene << ": " << result.err;
        std::string error;
        std::unique_ptr<engine::Image> image = engine::Image::Load(file, error);
        EXPECT_NE(image, nullptr) << scene << ": " << error;
        return image;
    }

    // The picture is rich and shows what its place must.
    void ExpectItsLook(const engine::Image& shot) const {
        EXPECT_GT(Colours(shot), MinColours);
        for (const Look& look : GetParam().looks) {
            EXPECT_GT(Share(shot, look.pixel), look.share) << look.what;
        }
    }

    testing_support::TempFolder data;
};

TEST_P(TrackLookWindowTest, BothWeathersLookLikeThePlaceFromTheStartAndUnlikeEachOther) {
    std::unique_ptr<engine::Image> own = Screenshot(GetParam().name, StartFrames);
    std::unique_ptr<engine::Image> second = Screenshot(GetParam().second, StartFrames);
    ASSERT_TRUE(own && second);
    ExpectItsLook(*own);
    ExpectItsLook(*second);
    EXPECT_GT(Difference(*own, *second), MinDifference);
}

INSTANTIATE_TEST_SUITE_P(Tracks, TrackLookWindowTest, testing::ValuesIn(Tracks), PrintName);

// Further along the road only the tracks with something of their own to show: a drive costs far more than a start.
class TrackLookAlongTheRoadTest : public TrackLookWindowTest {};

TEST_P(TrackLookAlongTheRoadTest, ThePlaceLooksLikeItselfFurtherAlongTheRoad) {
    std::unique_ptr<engine::Image> shot = Screenshot(GetParam().name, DriveFrames);
    ASSERT_NE(shot, nullptr);
    ExpectItsLook(*shot);
}

std::vector<Track> TracksWithLooks() {
    std::vector<Track> tracks;
    std::copy_if(Tracks.begin(), Tracks.end(), std::back_inserter(tracks),
                 [](const Track& track) { return !track.looks.empty(); });
    return tracks;
}

INSTANTIATE_TEST_SUITE_P(Tracks, TrackLookAlongTheRoadTest, testing::ValuesIn(TracksWithLooks()), PrintName);

} // namespace
