/*
 * Drives a UITransition through its flashes, letter boxes and fades and checks the panel's alpha
 * and the bars' colour and height at chosen moments. SetUp builds the overlay's panel and two bars
 * before it adds the component. Each timed test starts an effect and then calls Advance, which
 * turns real seconds into whole frames and keeps running totals, so the waits within a test add up
 * without drift.
 */
#include "ui/overlays/UITransition.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/time/Time.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UITexture.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// The overlay as a scene holds it, stepped with the game paused: every transition runs on real time.
class UITransitionTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // At scale 0 an effect that ran on scaled time would stand still, so the progress seen
        // here can only come from real time. The scale is static engine state, so TearDown has to
        // set it back to 1 for later tests.
        engine::Time::SetTimeScale(0.0f);
        auto& object = engine::SceneObject::Create("Transition");
        panel = &object.AddComponent<engine::UIPanel>();
        top = &Bar(object, "Top");
        bottom = &Bar(object, "Bottom");
        transition = &object.AddComponent<UITransition>();
    }
    void TearDown() override {
        engine::Time::SetTimeScale(1.0f);
        EngineTest::TearDown();
    }
    static engine::UITexture& Bar(engine::SceneObject& parent, const char* name) {
        auto& bar = engine::SceneObject::Create(name);
        bar.GetTransform().SetParent(&parent.GetTransform(), false);
        return bar.AddComponent<engine::UITexture>();
    }
    // Steps frames until `seconds` of real time have passed since the last call.
    void Advance(float seconds) {
        elapsed += seconds;
        // Half a frame of tolerance rounds to the nearest frame: with frames of 0.02 s,
        // Advance(0.1f) runs 5 and stops at 0.1 rather than running a sixth through float error.
        // The remainder is carried into the next call because both totals persist.
        while (clock + FrameTime() / 2 < elapsed) {
            RunFrames(1);
            clock += FrameTime();
        }
    }

    engine::UIPanel* panel = nullptr;
    engine::UITexture* top = nullptr;
    engine::UITexture* bottom = nullptr;
    UITransition* transition = nullptr;
    float clock = 0.0f;
    float elapsed = 0.0f;
};

TEST_F(UITransitionTest, TheOverlayOfTheSceneIsFoundAndCached) {
    EXPECT_EQ(UITransition::Instance(), transition);
    // The first call has already found the instance, so this checks that the cached one is not
    // handed out after its object is destroyed.
    engine::DestroyNow(&transition->GetSceneObject());
    EXPECT_EQ(UITransition::Instance(), nullptr);
}

TEST_F(UITransitionTest, AFlashYieldsToGrowingLetterBoxes) {
    transition->ShowLetterBoxes();
    Advance(0.1f);
    transition->IngameFlash();
    EXPECT_EQ(panel->Alpha(), 1.0f) << "no flash while the bars grow";
    EXPECT_EQ(top->GetColor(), engine::Color::Black());
    // Makes 0.4 s since ShowLetterBoxes, by which time the bars have reached their full height and
    // a flash is accepted.
    Advance(0.3f);
    EXPECT_FLOAT_EQ(transition->BarHeight(), 1.0f);
    EXPECT_FLOAT_EQ(bottom->GetTransform().LocalScale().y, 1.0f);

    transition->IngameFlash();
    EXPECT_FLOAT_EQ(panel->Alpha(), 0.4f);
    EXPECT_EQ(top->GetColor(), engine::Color::White());
    EXPECT_FALSE(bottom->IsEnabled()) << "the top bar alone covers the screen";
    EXPECT_FLOAT_EQ(transition->BarHeight(), 15.0f);
    Advance(0.1f);
    EXPECT_LT(panel->Alpha(), 0.4f);
    transition->IngameFlash();
    EXPECT_FLOAT_EQ(panel->Alpha(), 0.4f) << "a second flash starts again";
    Advance(0.25f);
    EXPECT_FLOAT_EQ(panel->Alpha(), 0.0f);
}

TEST_F(UITransitionTest, TheJokerFlashEndsWithWhiteBars) {
    transition->JokerFlash();
    EXPECT_EQ(top->GetColor(), transition->green);
    Advance(0.6f);
    EXPECT_EQ(top->GetColor(), engine::Color::White());
    EXPECT_FLOAT_EQ(panel->Alpha(), 0.0f);
}

TEST_F(UITransitionTest, OpeningLetterBoxesEndsWithoutBarsOrWithLetterBoxBars) {
    // The second pass starts from the bars that the first one left at 0, so the 7.5 right after
    // the call shows that opening sets its own start height. Two bars of 7.5 add up to the 15 that
    // the single flash bar uses to cover the screen.
    for (const bool completely : {true, false}) {
        transition->OpenLetterBoxes(completely);
        EXPECT_FLOAT_EQ(transition->BarHeight(), 7.5f);
        EXPECT_TRUE(bottom->IsEnabled());
        Advance(1.05f);
        EXPECT_FLOAT_EQ(transition->BarHeight(), completely ? 0.0f : 1.0f);
    }
    bool covered = false;
    transition->CoverLetterBoxes([&covered] { covered = true; });
    Advance(1.05f);
    EXPECT_TRUE(covered);
    EXPECT_FLOAT_EQ(transition->BarHeight(), 7.5f);
}

TEST_F(UITransitionTest, AFadeFromBlackWaitsItsDelayThenClears) {
    bool done = false;
    transition->Transition1_0(0.5f, 0.2f, [&done] { done = true; });
    EXPECT_EQ(panel->Alpha(), 1.0f);
    Advance(0.15f);
    EXPECT_EQ(panel->Alpha(), 1.0f);
    // Now 0.45 s in: less the 0.2 s delay, 0.25 s of the 0.5 s fade has run, so alpha is about
    // 0.5. The next step reaches 0.75 s, past the end at 0.7 s.
    Advance(0.3f);
    EXPECT_NEAR(panel->Alpha(), 0.5f, 0.05f);
    EXPECT_FALSE(done);
    Advance(0.3f);
    EXPECT_EQ(panel->Alpha(), 0.0f);
    EXPECT_TRUE(done);
}

TEST_F(UITransitionTest, ALongTransactionCallsBackWhileCoveredAndWhenClear) {
    std::vector<std::pair<char, float>> calls;
    // Advance raises clock after the frame has run, so a callback records the time before its own
    // frame. That is why the checks below allow one frame of difference.
    transition->LongTransaction([&] { calls.emplace_back('a', clock); }, [&] { calls.emplace_back('b', clock); });
    Advance(1.0f);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].first, 'a');
    EXPECT_NEAR(calls[0].second, 0.15f, FrameTime() + 0.001f);
    EXPECT_EQ(calls[1].first, 'b');
    EXPECT_NEAR(calls[1].second, 0.75f, FrameTime() + 0.001f);
    EXPECT_EQ(panel->Alpha(), 0.0f);
}

TEST_F(UITransitionTest, ShowRawCoversAtOnceAndStopsAFlash) {
    transition->IngameFlash();
    transition->ShowRaw();
    // Long enough for a flash that was still running to have lowered the alpha, so an alpha of 1
    // here means it was stopped.
    Advance(0.3f);
    EXPECT_EQ(panel->Alpha(), 1.0f);
    EXPECT_EQ(top->GetColor(), engine::Color::Black());
}

} // namespace
