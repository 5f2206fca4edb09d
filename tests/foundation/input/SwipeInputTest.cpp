/*
 * Checks that SwipeInput turns a one-finger drag into one of four unit directions when the finger
 * is lifted. The fixture scripts touches frame by frame and collects what the OnSwipe event
 * reports. Distance, duration, starting area and number of fingers each decide whether a swipe
 * counts, and the tests vary them one after another.
 */
#include "foundation/input/SwipeInput.h"
#include "engine/core/Json.h"
#include "engine/core/SceneObject.h"
#include "engine/input/InputFixture.h"

#include <string>
#include <vector>

namespace {

using engine::Vector2;

// A swipe detector on a 1920 x 1080 screen: a swipe must travel more than 480 pixels.
class SwipeInputTest : public input_test::InputTest {
protected:
    void SetUp() override {
        InputTest::SetUp();
        swipe = &engine::SceneObject::Create("swipe").AddComponent<SwipeInput>();
        swipe->OnSwipe.Add(this, [this](Vector2 direction) { swipes.push_back(direction); });
    }

    // One finger down at `from`, moved to `to` over `heldFrames` frames, then lifted: the release comes
    // heldFrames + 1 frames after the touch-down.
    void Swipe(Vector2 from, Vector2 to, int heldFrames) {
        scripted->BeginTouch(0, from);
        NextFrame();
        for (int frame = 1; frame <= heldFrames; ++frame) {
            // The last step has a fraction of 1, so the finger is exactly at `to` before it lifts.
            scripted->MoveTouch(0, Vector2::Lerp(from, to, static_cast<float>(frame) / static_cast<float>(heldFrames)));
            NextFrame();
        }
        scripted->EndTouch(0);
        NextFrame();
        // The first frame delivers the release, the second lets swipeDir return to zero.
        NextFrame();
    }

    SwipeInput* swipe = nullptr;
    std::vector<Vector2> swipes;
};

struct SwipeCase {
    std::string name;
    Vector2 from;
    Vector2 to;
    int heldFrames;
    std::vector<Vector2> expected;
};

TEST_F(SwipeInputTest, JudgedOnTheLongerTravelAgainstAQuarterOfTheWidthWithinTheTimeout) {
    // The axis with the longer travel gives the direction, and a tie goes to vertical. A travel of
    // exactly 480 pixels fails, and 470 vertical pixels fail too, though they exceed a quarter of
    // the height, 270.
    const std::vector<SwipeCase> cases = {
        {"right", {100, 500}, {700, 500}, 5, {{1, 0}}},
        {"left", {1800, 500}, {1200, 520}, 5, {{-1, 0}}},
        {"up", {900, 100}, {950, 700}, 5, {{0, 1}}},
        {"down", {900, 1000}, {900, 400}, 5, {{0, -1}}},
        {"diagonal of equal travel is vertical", {100, 100}, {700, 700}, 5, {{0, 1}}},
        {"long horizontal, short vertical", {100, 100}, {300, 700}, 5, {{0, 1}}},
        {"a quarter of the width is too short", {100, 500}, {580, 500}, 5, {}},
        {"vertical judged on the width too", {900, 0}, {900, 470}, 5, {}},
        {"released after 0.48 s", {100, 500}, {700, 500}, engine::GameFrame::In(0.48f) - 1, {{1, 0}}},
        {"released after 0.52 s", {100, 500}, {700, 500}, engine::GameFrame::In(0.52f) - 1, {}},
    };
    for (const SwipeCase& c : cases) {
        SCOPED_TRACE(c.name);
        swipes.clear();
        Swipe(c.from, c.to, c.heldFrames);
        EXPECT_EQ(swipes, c.expected);
        EXPECT_EQ(swipe->swipeDir, Vector2::Zero()); // only in the frame of the release
    }
}

TEST_F(SwipeInputTest, MustStartInTheValidArea) {
    // On this screen that is x from 960 and y up to 540. The first two swipes are long enough but
    // start at x 900 and at y 600; the third starts right on the corner and counts.
    swipe->validArea = {0.5f, 0.0f, 0.5f, 0.5f}; // the lower right quarter, bounds included
    Swipe({900, 300}, {1900, 300}, 5);
    Swipe({1000, 600}, {1000, 0}, 5);
    EXPECT_TRUE(swipes.empty());
    Swipe({960, 540}, {1900, 540}, 5);
    EXPECT_EQ(swipes, (std::vector<Vector2>{{1, 0}}));
}

TEST_F(SwipeInputTest, ASecondFingerCancelsTheSwipe) {
    scripted->BeginTouch(0, {100, 500});
    NextFrame();
    scripted->BeginTouch(1, {500, 500});
    NextFrame();
    scripted->EndTouch(1);
    NextFrame();
    NextFrame();
    // The first finger stays down and travels 800 pixels, but lifting the second one does not
    // revive the swipe.
    scripted->MoveTouch(0, {900, 500});
    NextFrame();
    scripted->EndTouch(0);
    NextFrame();
    EXPECT_TRUE(swipes.empty());
    EXPECT_FALSE(swipe->pressing);
}

TEST_F(SwipeInputTest, SceneDataSetsTheLimits) {
    swipe->Deserialize(
        engine::Json{{"validWidth", 0.1}, {"timeout", 2.0}, {"validArea", {{"x", 0.25}, {"width", 0.5}}}});
    EXPECT_FLOAT_EQ(swipe->validWidth, 0.1f);
    EXPECT_FLOAT_EQ(swipe->timeout, 2.0f);
    // Fields missing from the data take y 0 and height 1.
    EXPECT_EQ(swipe->validArea, (engine::Rect{0.25f, 0.0f, 0.5f, 1.0f}));
    // The travel of 250 pixels passes the new limit of 192 but would fail the default 480. The
    // release comes 81 frames after the touch-down and must fall within the 2 s timeout.
    Swipe({500, 500}, {750, 500}, 80);
    EXPECT_EQ(swipes, (std::vector<Vector2>{{1, 0}}));
}

} // namespace
