/*
 * Checks tween animations authored as data on a UI quad: when they start, which clock they follow
 * and what they leave behind. Quad builds the object while it is inactive, and each test then
 * shows it, lets time pass and reads its alpha and scale.
 */
#include "engine/core/Json.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/UIScreenFixture.h"
#include "engine/ui/UITexture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::Json;
using engine::TweenAnimation;

class UITweenAnimationTest : public UIScreenFixture {
protected:
    // An inactive quad carrying the authored animations.
    engine::UITexture& Quad(const std::vector<Json>& animations) {
        engine::UITexture& quad = AddQuad(panel->GetSceneObject(), "Quad", {0.0f, 0.0f}, 100, 100);
        // Deactivated before the animations are added, so that those with playOnEnable start when
        // the test shows the object and not while they are being set up.
        quad.GetSceneObject().SetActive(false);
        for (const Json& data : animations) {
            quad.GetSceneObject().AddComponent<TweenAnimation>().Deserialize(data);
        }
        return quad;
    }
};

TEST_F(UITweenAnimationTest, AnAlphaAndAScaleAuthoredToPlayOnEnableStartFromTheirValueEachTimeTheObjectShows) {
    engine::UITexture& quad = Quad({{{"property", "Alpha"},
                                     {"from", 1.0},
                                     {"to", 0.0},
                                     {"delay", 0.5},
                                     {"duration", 0.25},
                                     {"ease", "Linear"},
                                     {"playOnEnable", true}},
                                    {{"property", "LocalScale"},
                                     {"from", {2, 2, 2}},
                                     {"to", {1, 1, 1}},
                                     {"duration", 0.5},
                                     {"ease", "Linear"},
                                     {"playOnEnable", true}}});
    // The second round shows that a finished animation starts over. After 0.25 s the scale is
    // halfway from 2 to 1. At 0.625 s the alpha is 0.125 s past its 0.5 s delay, half of its
    // duration. At 0.875 s both have ended.
    for (int shown = 0; shown < 2; ++shown) {
        quad.GetSceneObject().SetActive(true);
        // No frame has run yet: the starting values apply as soon as the object is shown, even for
        // the alpha, which is still in its delay.
        EXPECT_EQ(quad.Alpha(), 1.0f);
        EXPECT_EQ(quad.GetTransform().LocalScale().x, 2.0f);
        RunSeconds(0.25f);
        EXPECT_NEAR(quad.GetTransform().LocalScale().x, 1.5f, 0.05f);
        RunSeconds(0.375f);
        EXPECT_NEAR(quad.Alpha(), 0.5f, 0.1f);
        RunSeconds(0.25f);
        EXPECT_EQ(quad.Alpha(), 0.0f);
        EXPECT_EQ(quad.GetTransform().LocalScale().x, 1.0f);
        quad.GetSceneObject().SetActive(false);
    }
}

TEST_F(UITweenAnimationTest, OnRealTimeAnAnimationRunsWhileTheGameStands) {
    engine::UITexture& quad = Quad(
        {{{"property", "Alpha"}, {"to", 0.0}, {"duration", 0.25}, {"playOnEnable", true}, {"ignoreTimeScale", true}},
         {{"property", "LocalScale"}, {"to", {3, 3, 3}}, {"duration", 0.25}}});
    engine::Time::SetTimeScale(0.0f);
    quad.GetSceneObject().SetActive(true);
    // These frames have to cover the 0.25 s duration in real time, since game time is stopped.
    RunFrames(30);
    engine::Time::SetTimeScale(1.0f);
    EXPECT_EQ(quad.Alpha(), 0.0f);
    EXPECT_EQ(quad.GetTransform().LocalScale().x, 1.0f) << "without playOnEnable it waits to be played";
}

} // namespace
