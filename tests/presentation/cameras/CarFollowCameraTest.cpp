/*
 * Checks the follow camera on its own: how closely it keeps to its target in two styles, which
 * set-up its derived values come from, and how a wall shortens its distance. The rig is stepped by
 * calling its update methods directly, so the tests decide how many steps it takes. Derived values
 * are computed from the current style's set-up, which is why assigning the style is enough to
 * switch them.
 */
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "foundation/constants/Layers.h"
#include "presentation/cameras/RigFixture.h"

#include <gtest/gtest.h>

namespace presentation_test {
namespace {

using engine::Vector3;
using Module::Core::CameraFollowStyle;

// The rig alone, following a bare target without a car or a director.
class CarFollowCameraTest : public RigFixture {
protected:
    // The three set-ups share one target, so changing the style changes the placement and not what
    // is followed. A second call makes a new target and overwrites the member, so an earlier rig
    // must no longer be moved through it.
    CarFollowCamera& Alone(CameraFollowStyle style) {
        engine::SceneObject& object = engine::SceneObject::Create("Rig");
        CarFollowCamera& follow = object.AddComponent<CarFollowCamera>();
        target = &engine::SceneObject::Create("Target").GetTransform();
        follow.RallySetup.target = target;
        follow.DriftSetup.target = target;
        follow.ArcadeSetup.target = target;
        follow.style = style;
        return follow;
    }
    // Steps the rig until the followed direction has caught up with the target's.
    static void Settle(CarFollowCamera& follow) {
        for (int step = 0; step < 200; ++step) {
            follow.OnFixedUpdate();
        }
    }

    engine::Ref<engine::Transform> target;
};

TEST_F(CarFollowCameraTest, TheDriftPlacementJumpsWithItsTargetWhileTheRallyPlacementLagsBehind) {
    for (const auto& [style, lag] :
         {std::pair{CameraFollowStyle::Drift, false}, std::pair{CameraFollowStyle::Rally, true}}) {
        CarFollowCamera& follow = Alone(style);
        Settle(follow);
        const Vector3 before = follow.GetTransform().Position();
        // After settling, the target jumps ten units along z and a single step follows. The drift
        // camera has to cover the full ten at once, while the rally camera must still be more than
        // one unit short.
        target->SetPosition(target->Position() + Vector3(0.0f, 0.0f, 10.0f));
        follow.OnFixedUpdate();
        const float moved = follow.GetTransform().Position().z - before.z;
        if (lag) {
            EXPECT_LT(moved, 9.0f);
        } else {
            EXPECT_FLOAT_EQ(moved, 10.0f);
        }
        // The lag affects only the ground position; the height above the target is exact in both
        // styles after one step.
        EXPECT_NEAR(follow.GetTransform().Position().y, target->Position().y + follow.Height(), 1e-4f);
    }
}

TEST_F(CarFollowCameraTest, SwitchingStyleSwitchesEveryDerivedValueAtOnce) {
    CarFollowCamera& follow = Alone(CameraFollowStyle::Rally);
    // The values are given by position and differ from one another, so a getter reading the wrong
    // member or the wrong set-up fails.
    follow.DriftSetup = {target, 5.0f, 6.0f, 7.0f, 2.5f, -1.0f, 9.0f, 0.4f};
    follow.aspectForwardOffset = 2.0f;
    follow.style = CameraFollowStyle::Drift;
    EXPECT_FLOAT_EQ(follow.Smoothing(), 5.0f);
    EXPECT_FLOAT_EQ(follow.ForwardSmoothing(), 6.0f);
    EXPECT_FLOAT_EQ(follow.Height(), 2.5f);
    EXPECT_FLOAT_EQ(follow.TargetUpOffset(), -1.0f);
    // The set-up's 9 and the aspect's forward offset of 2 add up to 11.
    EXPECT_FLOAT_EQ(follow.TargetForwardOffset(), 11.0f);
    EXPECT_FLOAT_EQ(follow.AngleFollowStrength(), 0.4f);
    follow.style = CameraFollowStyle::Rally;
    // The rally set-up was never written here apart from its target, so its defaults must come
    // back untouched.
    EXPECT_FLOAT_EQ(follow.Height(), 1.75f);
    EXPECT_FLOAT_EQ(follow.TargetForwardOffset(), 30.0f);
}

TEST_F(CarFollowCameraTest, AWallHitPullsTheCameraInHoldsItATenthOfASecondThenLetsItRelax) {
    CarFollowCamera& follow = Alone(CameraFollowStyle::Rally);
    follow.wallLayers = 1 << Module::Core::Layers::Barrier();
    // The step length is fixed by hand, because DetectCollision is called directly and the
    // relaxing depends on it.
    follow.deltaTime = 0.02f;
    engine::SceneObject& wall = engine::SceneObject::Create("Wall");
    wall.SetLayer(Module::Core::Layers::Barrier());
    wall.AddComponent<engine::BoxCollider>().SetSize(Vector3(4.0f, 4.0f, 4.0f));
    // A frame passes so that the new collider takes part in the query.
    engine::GameFrame::Run();

    follow.DetectCollision();
    const float pulled = follow.collisionDistance;
    // The two factors make 0.25 * 0.04 = 0.01, so the camera is pulled to a hundredth of its
    // normal distance.
    EXPECT_NEAR(pulled, follow.Distance() * 0.25f * 0.04f, 1e-5f);

    wall.SetActive(false);
    // Three frames are shorter than the hold of a tenth of a second, so the distance must be
    // unchanged to the bit although the wall is gone.
    engine::GameFrame::Run(3);
    follow.DetectCollision();
    EXPECT_EQ(follow.collisionDistance, pulled);

    RunSeconds(0.1f);
    follow.DetectCollision();
    // Once the hold is over, one step of 0.02 seconds takes 2 percent off the value, leaving 0.98
    // of it; the camera does not snap back.
    EXPECT_NEAR(follow.collisionDistance, pulled * 0.98f, 1e-6f);
}

} // namespace
} // namespace presentation_test
