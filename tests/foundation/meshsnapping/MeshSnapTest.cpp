#include "foundation/meshsnapping/MeshSnap.h"

#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/time/Time.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

#include <vector>

using engine::SceneObject;
using engine::Vector3;
using OstrelLib::MeshSnapping::MeshSnap;

namespace {

// A flat ground on the road layer with its top at y = 0, and a quad hovering above it.
class MeshSnapTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        roadLayer = engine::LayerMask::NameToLayer("RoadCollider");
        ASSERT_GE(roadLayer, 0);
        ground = &SceneObject::Create("Ground");
        ground->SetLayer(roadLayer);
        ground->GetTransform().SetPosition({0, -0.5f, 0});
        ground->AddComponent<engine::BoxCollider>().SetSize({4, 1, 4});
        // Three corners over the ground, one far off it.
        quad.SetVertices({{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {10, 0, 10}});
    }

    // Built inactive so the settings are in place before the first enabling.
    MeshSnap& Shadow(bool runOnUpdate, float snapInterval = 0.0f) {
        SceneObject& object = SceneObject::Create("Shadow");
        object.SetActive(false);
        object.GetTransform().SetPosition({0, 0.5f, 0});
        object.AddComponent<engine::MeshFilter>().SetSharedMesh(&quad);
        renderer = &object.AddComponent<engine::MeshRenderer>();
        MeshSnap& snap = object.AddComponent<MeshSnap>();
        snap.runOnUpdate = runOnUpdate;
        snap.snapInterval = snapInterval;
        snap.snapToLayers = engine::LayerMask::Bit(roadLayer);
        object.SetActive(true);
        return snap;
    }

    static const std::vector<Vector3>& Vertices(MeshSnap& snap) {
        return snap.GetSceneObject().GetComponent<engine::MeshFilter>()->GetMesh()->Vertices();
    }

    static void Steps(int count) { RunSteps(count); }

    int roadLayer = -1;
    SceneObject* ground = nullptr;
    engine::Mesh quad;
    engine::MeshRenderer* renderer = nullptr;
};

TEST_F(MeshSnapTest, OneShotSnapLaysTheVerticesOnTheGroundAndSwitchesOff) {
    MeshSnap& snap = Shadow(false);

    const auto& snapped = Vertices(snap);
    ASSERT_EQ(snapped.size(), 4u);
    // In the shadow's space the ground top is at -0.5; the offset lifts every snapped vertex by 0.05.
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(snapped[i].y, -0.45f, 1e-4f) << i;
        EXPECT_NEAR(snapped[i].x, quad.Vertices()[i].x, 1e-4f) << i;
    }
    // A vertex whose ray hits nothing keeps its unsnapped place.
    EXPECT_EQ(snapped[3], Vector3(10, 0, 10));
    EXPECT_FALSE(snap.IsEnabled());
    EXPECT_TRUE(renderer->IsEnabled());
}

TEST_F(MeshSnapTest, ATimedSnapOfOneTenthSecondHappensEveryFifthStep) {
    MeshSnap& snap = Shadow(true, 0.1f);
    ASSERT_TRUE(snap.IsEnabled());
    ASSERT_FLOAT_EQ(engine::Time::FixedDeltaTime(), 0.02f);

    std::vector<int> snappedAt;
    float lastHeight = Vertices(snap)[0].y;
    for (int step = 1; step <= 15; ++step) {
        // The ground rises a little every step, so each snap shows as a new height.
        ground->GetTransform().SetPosition({0, -0.5f + 0.01f * static_cast<float>(step), 0});
        Steps(1);
        if (Vertices(snap)[0].y != lastHeight) {
            snappedAt.push_back(step);
            lastHeight = Vertices(snap)[0].y;
        }
    }
    EXPECT_EQ(snappedAt, (std::vector<int>{5, 10, 15}));
}

TEST_F(MeshSnapTest, WithoutAnIntervalEveryStepSnaps) {
    MeshSnap& snap = Shadow(true);
    ground->GetTransform().SetPosition({0, -0.3f, 0});
    Steps(1);
    EXPECT_NEAR(Vertices(snap)[0].y, -0.25f, 1e-4f);
}

TEST_F(MeshSnapTest, RaisingTheOffsetIsNotCumulativeAndLoweringRestoresTheBase) {
    MeshSnap& snap = Shadow(false);
    struct Case {
        bool high;
        float expected;
    };
    for (const Case& step : {Case{true, 0.09f}, Case{true, 0.09f}, Case{false, 0.05f}, Case{false, 0.05f}}) {
        snap.SetPosOffset(step.high);
        EXPECT_NEAR(snap.positionOffset, step.expected, 1e-6f) << step.high;
    }
}

TEST_F(MeshSnapTest, PodiumSettingRestoresTheBaseOffsetAndStopsAfterTwoRealSecondsEvenWhilePaused) {
    MeshSnap& snap = Shadow(true);
    snap.SetPosOffset(true);

    snap.SetForPodium();
    EXPECT_FLOAT_EQ(snap.positionOffset, 0.05f);
    EXPECT_EQ(snap.snapToLayers, engine::LayerMask::GetMask({"PodiumCollider"}));

    engine::Time::SetTimeScale(0.0f);
    RunSeconds(1.9f);
    EXPECT_TRUE(snap.IsEnabled());
    RunSeconds(0.2f);
    EXPECT_FALSE(snap.IsEnabled());
}

TEST_F(MeshSnapTest, ADynamicShadowWithoutALightDirectionHidesItself) {
    MeshSnap& snap = Shadow(true);
    snap.isDynamic = true;

    snap.Snap();

    EXPECT_FALSE(snap.IsEnabled());
    EXPECT_FALSE(renderer->IsEnabled());
}

TEST_F(MeshSnapTest, ADynamicShadowCastsAlongTheLightDirection) {
    SceneObject& light = SceneObject::Create("Sun");
    light.SetTag(MeshSnap::lightDirTag);
    // Pointing down and along +x at 45 degrees.
    light.GetTransform().SetForward(Vector3(1, -1, 0));
    MeshSnap& snap = Shadow(true);
    snap.isDynamic = true;

    snap.Snap();

    ASSERT_EQ(snap.LightDir(), &light.GetTransform());
    // From (-1, 0.5, -1) the ray meets the ground top half a metre further along x.
    EXPECT_NEAR(Vertices(snap)[0].x, -0.5f, 1e-4f);
    EXPECT_NEAR(Vertices(snap)[0].y, -0.45f, 1e-4f);
}

TEST(MeshSnapClosest, TakesTheNearestHitAndLetsAnyHitReplaceADistanceOfZero) {
    struct Case {
        std::vector<float> distances;
        float expected;
    };
    const std::vector<Case> cases = {
        {{}, 0.0f}, {{3.0f}, 3.0f}, {{3.0f, 1.0f, 2.0f}, 1.0f}, {{0.0f, 4.0f}, 4.0f}, {{2.0f, 0.0f}, 0.0f},
    };
    for (const Case& c : cases) {
        std::vector<engine::RaycastHit> hits;
        for (float distance : c.distances) {
            engine::RaycastHit hit;
            hit.distance = distance;
            hits.push_back(hit);
        }
        EXPECT_FLOAT_EQ(MeshSnap::GetClosest(hits).distance, c.expected);
    }
}

} // namespace
