/*
 * Checks the values the race cameras choose from tables and settings: field of view and offsets by
 * aspect class, follow distance by style, throttle and upgrade, and the view angle from the stored
 * setting. Rigs and markers take their aspect values when they are created or initialized, so the
 * aspect is set first and a fresh object is made for the next row. The follow distance, by
 * contrast, is worked out when asked for, so one rig serves all its rows.
 */
#include "data/PlayerDB.h"
#include "data/records/PlayerSettingsData.h"
#include "engine/core/Json.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "foundation/input/InputManager.h"
#include "presentation/cameras/CameraAnimPosition.h"
#include "presentation/cameras/RigFixture.h"

#include <gtest/gtest.h>

namespace presentation_test {
namespace {

using Module::Cameras::CameraAnimPosition;

class CameraTablesTest : public RigFixture {};

TEST_F(CameraTablesTest, EachAspectClassPicksItsFieldOfViewTutorialViewAndForwardOffset) {
    struct Row {
        Aspect aspect;
        float tpsFOV;
        float tutorialFOV;
        float forwardOffset;
    };
    // The three widest classes share the tutorial view of 25 and no forward offset, but 21:9 alone
    // has a field of view of 50. From 16:9 towards 4:3 the offset grows from 2 to 60.
    const Row rows[] = {
        {Aspect::R_21_9, 50, 25, 0}, {Aspect::R_18_9, 55, 25, 0},   {Aspect::R_22_9, 55, 25, 0},
        {Aspect::R_16_9, 55, 35, 2}, {Aspect::R_16_10, 61, 35, 12}, {Aspect::R_5_3, 64, 35, 15},
        {Aspect::R_3_2, 65, 35, 15}, {Aspect::R_4_3, 65, 40, 60},
    };
    for (const Row& row : rows) {
        SetAspect(row.aspect);
        // The prefab has to be instantiated after SetAspect, because the values below are read
        // straight from the new rig without a further call.
        engine::SceneObject& object = engine::Instantiate(*engine::Prefab::Load("prefab_RaceCameraRig"));
        const GameCamera& rig = *object.GetComponent<GameCamera>();
        SCOPED_TRACE(static_cast<int>(row.aspect));
        EXPECT_EQ(rig.tpsFOV, row.tpsFOV);
        EXPECT_EQ(rig.tutorialFOV, row.tutorialFOV);
        EXPECT_EQ(object.GetComponent<CarFollowCamera>()->aspectForwardOffset, row.forwardOffset);
        engine::Destroy(&object);
        // The frame lets the destruction finish, so the old rig is gone before the next one is
        // made.
        engine::GameFrame::Run();
    }
}

TEST_F(CameraTablesTest, AMarkerTakesThePairOfItsAspectClassAndFiftyFiveWhenItSetsNoFieldOfView) {
    struct Row {
        Aspect aspect;
        bool active;
        float fov;
        float toFov;
    };
    // The data has no pair for 21:9 or 22:9; both take the 18:9 pair of 38 and 30. In the last row
    // FOV_Active is false, so the 16:9 pair of 40 and 32 is ignored although present, and 55 and
    // 22 apply.
    const Row rows[] = {
        {Aspect::R_21_9, true, 38, 30}, {Aspect::R_18_9, true, 38, 30},  {Aspect::R_22_9, true, 38, 30},
        {Aspect::R_16_9, true, 40, 32}, {Aspect::R_16_10, true, 44, 35}, {Aspect::R_5_3, true, 46, 36},
        {Aspect::R_3_2, true, 48, 38},  {Aspect::R_4_3, true, 50, 40},   {Aspect::R_16_9, false, 55, 22},
    };
    for (const Row& row : rows) {
        SetAspect(row.aspect);
        // The marker is built from data, so the values pass through the same keys a scene would
        // use. The pairs differ from one another, which makes a mixed-up key visible.
        engine::Json data = {{"name", "Marker"},
                             {"components",
                              {{{"type", "CameraAnimPosition"},
                                {"FOV_Active", row.active},
                                {"FOV_18_9", 38},
                                {"toFOV_18_9", 30},
                                {"FOV_16_9", 40},
                                {"toFOV_16_9", 32},
                                {"FOV_16_10", 44},
                                {"toFOV_16_10", 35},
                                {"FOV_5_3", 46},
                                {"toFOV_5_3", 36},
                                {"FOV_3_2", 48},
                                {"toFOV_3_2", 38},
                                {"FOV_4_3", 50},
                                {"toFOV_4_3", 40}}}}};
        engine::SceneObject& object = engine::InstantiateData(data, nullptr, nullptr);
        const CameraAnimPosition& marker = *object.GetComponent<CameraAnimPosition>();
        SCOPED_TRACE(static_cast<int>(row.aspect));
        EXPECT_EQ(marker.FOV, row.fov);
        EXPECT_EQ(marker.toFOV, row.toFov);
        EXPECT_EQ(marker.Self.Get(), &object.GetTransform());
        engine::Destroy(&object);
        engine::GameFrame::Run();
    }
}

TEST_F(CameraTablesTest, EveryStyleSitsATenthFartherBackUnlessTheThrottleIsAutomatic) {
    CarFollowCamera& follow = Follow();
    follow.RallySetup.distance = 3.0f;
    follow.DriftSetup.distance = 4.0f;
    follow.ArcadeSetup.distance = 5.0f;
    const struct {
        Module::Core::CameraFollowStyle style;
        bool autoThrottle;
        float distance;
    } rows[] = {
        {Module::Core::CameraFollowStyle::Rally, false, 3.1f},  {Module::Core::CameraFollowStyle::Rally, true, 3.0f},
        {Module::Core::CameraFollowStyle::Drift, false, 4.1f},  {Module::Core::CameraFollowStyle::Drift, true, 4.0f},
        {Module::Core::CameraFollowStyle::Arcade, false, 5.1f}, {Module::Core::CameraFollowStyle::Arcade, true, 5.0f},
    };
    for (const auto& row : rows) {
        follow.style = row.style;
        InputManager::SetAutoThrottle(row.autoThrottle);
        EXPECT_FLOAT_EQ(follow.Distance(), row.distance) << static_cast<int>(row.style) << " " << row.autoThrottle;
    }
}

TEST_F(CameraTablesTest, TheCataloguesCameraDistanceComesCloserByUpgradeLevelAndZeroKeepsTheSetUp) {
    // Level 10 brings a catalogue distance of 4.0 closer by 0.05, to 3.95, and level 0 leaves it
    // alone. A catalogue distance of zero means none is given: the set-up's 3.22 is used, without
    // the upgrade's reduction.
    EXPECT_FLOAT_EQ(CarFollowCamera::RallyDistance(4.0f, 10, 3.22f), 3.95f);
    EXPECT_FLOAT_EQ(CarFollowCamera::RallyDistance(4.0f, 0, 3.22f), 4.0f);
    EXPECT_FLOAT_EQ(CarFollowCamera::RallyDistance(0.0f, 10, 3.22f), 3.22f);
}

TEST_F(CameraTablesTest, OnlyAFourByThreeScreenLiftsTheFirstPersonCameraAboveItsMarker) {
    for (const auto& [aspect, offset] : {std::pair{Aspect::R_4_3, 0.1f}, std::pair{Aspect::R_16_9, 0.0f}}) {
        SetAspect(aspect);
        CarFollowCamera& follow = Follow();
        // Clearing the offset first means that the value read below was set by Initialize and not
        // left from the row before.
        follow.fpsOffset = 0.0f;
        follow.Initialize(Module::Core::CameraFollowStyle::Rally, Car());
        EXPECT_FLOAT_EQ(follow.fpsOffset, offset);
        // The marker is dereferenced below, so a rig without one must stop the test here.
        ASSERT_TRUE(follow.fpsTarget);
        follow.OnUpdate();
        EXPECT_NEAR(follow.GetTransform().Position().y, follow.fpsTarget->Self->Position().y + offset, 1e-5f);
    }
}

TEST_F(CameraTablesTest, AStoredAngleOutsideTheThreeIsTakenAsTheNearThirdPerson) {
    GameCamera& rig = BoundRig();
    // The rig is moved to the first-person view beforehand; otherwise the third-person result
    // could simply be the angle it already had.
    rig.OnCamAngleChanged(static_cast<int>(CameraAngle::FPS));
    // The cast stands for a saved number that matches none of the known angles, which the rig must
    // catch when it reads the setting.
    PlayerDB::Settings().camAngle = static_cast<CameraAngle>(7);
    rig.SetCameraAngle();
    EXPECT_EQ(rig.camAngle, CameraAngle::TPS);
}

} // namespace
} // namespace presentation_test
