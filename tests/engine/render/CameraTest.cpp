/*
 * Checks the camera's arithmetic against numbers worked out by hand: projection between world,
 * viewport and screen, culling by layer, picking rays, replaced matrices and the choice of main
 * camera. The fixture's camera starts at the origin looking along +z with a 90 degree view, so at
 * depth d it sees d units up and d units down. A test first sets a drawable size where the aspect
 * matters, then compares points within a tolerance. Viewport points run from 0 to 1 across the
 * camera's rectangle, screen points are in pixels, and both carry the depth in z.
 */
#include "engine/render/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Plane.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/NullPlatform.h"
#include "engine/platform/Platform.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using engine::Bounds;
using engine::Camera;
using engine::SceneObject;
using engine::Vector3;

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class CameraTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Platform::SetBackend(screen);
        camera = &SceneObject::Create("camera").AddComponent<Camera>();
        // The tangent of half of 90 degrees is 1, which makes half the visible height equal to the
        // depth and keeps the expected values simple.
        camera->SetFieldOfView(90.0f);
    }

    // Pumps the platform's events directly, so the new size and aspect hold at once without
    // running a frame.
    void ScreenSize(int width, int height) {
        screen->SetDrawableSize(width, height);
        engine::Platform::PumpEvents();
    }

    std::shared_ptr<engine::NullPlatform> screen = std::make_shared<engine::NullPlatform>();
    Camera* camera = nullptr;
};

TEST_F(CameraTest, KnownPointsProjectAtTwoAspects) {
    struct Case {
        int width;
        int height;
        Vector3 world;
        Vector3 viewport;
    };
    // A 90 degree view spans as far sideways as ahead, vertically; sideways times the aspect.
    const Case cases[] = {
        {1000, 1000, {0, 0, 10}, {0.5f, 0.5f, 10}},    {1000, 1000, {10, 0, 10}, {1.0f, 0.5f, 10}},
        {1000, 1000, {-5, 5, 10}, {0.25f, 0.75f, 10}}, {2000, 1000, {10, 0, 10}, {0.75f, 0.5f, 10}},
        {2000, 1000, {0, -10, 10}, {0.5f, 0.0f, 10}},  {2000, 1000, {-20, 10, 20}, {0.25f, 0.75f, 20}},
    };
    // Across, a viewport value is 0.5 + x / (2 * depth * aspect): for x = 10 at depth 10 that is
    // 1.0 on the square screen and 0.75 at aspect 2. Upwards the aspect drops out, so y = 5 at
    // depth 10 gives 0.75 on either screen.
    for (const Case& c : cases) {
        ScreenSize(c.width, c.height);
        ExpectNear(camera->WorldToViewportPoint(c.world), c.viewport);
        // Screen points are the viewport ones times the size in pixels, 0.75 * 2000 = 1500 for
        // instance, hence the wider tolerance; the depth is not scaled.
        ExpectNear(camera->WorldToScreenPoint(c.world), {c.viewport.x * c.width, c.viewport.y * c.height, c.viewport.z},
                   1e-2f);
    }
}

TEST_F(CameraTest, OrthographicProjectionIgnoresDistance) {
    ScreenSize(2000, 1000);
    camera->SetOrthographic(true);
    // The size is half the visible height: 10 units high and, at aspect 2, 20 wide. So x = 5 lands
    // at 0.5 + 5 / 20 = 0.75 and y = 2.5 at 0.5 + 2.5 / 10 = 0.75, whatever the depth.
    camera->SetOrthographicSize(5.0f);
    ExpectNear(camera->WorldToViewportPoint({5, 2.5f, 10}), {0.75f, 0.75f, 10});
    ExpectNear(camera->WorldToViewportPoint({5, 2.5f, 100}), {0.75f, 0.75f, 100});
    ExpectNear(camera->WorldToViewportPoint({-10, -5, 1}), {0.0f, 0.0f, 1});
}

TEST_F(CameraTest, ViewportAndWorldRoundTripFromAnyPose) {
    ScreenSize(1280, 720);
    camera->GetTransform().SetPosition({3, 4, -7});
    camera->GetTransform().SetEulerAngles({20, -35, 10});
    // The middle half of the screen's width, so the camera's own aspect is 640 / 720 and its
    // pixels start away from 0. A conversion that left the rectangle out would fail the screen
    // round trip.
    camera->SetViewportRect({0.25f, 0.0f, 0.5f, 1.0f});
    for (bool orthographic : {false, true}) {
        camera->SetOrthographic(orthographic);
        for (const Vector3 viewport : {Vector3{0.5f, 0.5f, 5}, Vector3{0.1f, 0.9f, 30}, Vector3{1.0f, 0.0f, 0.5f}}) {
            const Vector3 world = camera->ViewportToWorldPoint(viewport);
            ExpectNear(camera->WorldToViewportPoint(world), viewport, 1e-3f);
            // This local hides the fixture's back end of the same name until the end of the loop
            // body.
            const Vector3 screen = camera->ViewportToScreenPoint(viewport);
            ExpectNear(camera->ScreenToWorldPoint(screen), world, 1e-3f);
        }
    }
    // The viewport's left edge is the rectangle's left edge: 0.25 * 1280 = 320 pixels.
    EXPECT_NEAR(camera->ViewportToScreenPoint({0, 0, 0}).x, 320.0f, 1e-3f);
}

TEST_F(CameraTest, CullsByMaskAndByLayerDistance) {
    ScreenSize(1000, 1000);
    const Bounds near({0, 0, 50}, {1, 1, 1});
    const Bounds farAhead({0, 0, 150}, {1, 1, 1});
    const Bounds behind({0, 0, -10}, {1, 1, 1});
    // 100 ahead and 100 to the side: 141 away, but only 100 deep.
    const Bounds aside({99.5f, 0, 100}, {1, 1, 1});
    EXPECT_TRUE(camera->Sees(0, near));
    EXPECT_TRUE(camera->Sees(0, farAhead));
    EXPECT_FALSE(camera->Sees(0, behind));

    camera->SetCullingMask(engine::LayerMask::Everything & ~engine::LayerMask::Bit(9));
    EXPECT_FALSE(camera->Sees(9, near));
    EXPECT_TRUE(camera->Sees(8, near));

    std::array<float, engine::LayerCount> distances{};
    // Lies between the depths of the near box (50) and the far one (150), so on layer 8 just the
    // second is dropped.
    distances[8] = 120.0f;
    camera->SetLayerCullDistances(distances);
    EXPECT_TRUE(camera->Sees(8, near));
    EXPECT_FALSE(camera->Sees(8, farAhead));
    EXPECT_TRUE(camera->Sees(0, farAhead)); // 0: the far plane holds
    EXPECT_TRUE(camera->Sees(8, aside));
    // Switches the layer distance from depth to straight-line distance: the box to the side goes
    // from 100, inside the limit of 120, to 141, outside it.
    camera->SetLayerCullSpherical(true);
    EXPECT_FALSE(camera->Sees(8, aside));
    EXPECT_TRUE(camera->Sees(8, near));
}

TEST_F(CameraTest, AScreenPointRayHitsABoxWhereExpected) {
    ScreenSize(800, 600);
    camera->GetTransform().SetPosition({0, 2, -10});
    SceneObject& box = SceneObject::Create("box");
    box.GetTransform().SetPosition({1, 2, 0});
    box.AddComponent<engine::BoxCollider>().SetSize({2, 2, 2});
    // The box's near face is 10 - 1 = 9 ahead; a point 1 to the right at that depth is on screen at 400 + 300 / 9.
    const engine::Ray ray = camera->ScreenPointToRay({400.0f + 300.0f / 9.0f, 300.0f, 0.0f});
    // Half the screen's height, 300 pixels, covers 9 units at depth 9, so one unit is 300 / 9 =
    // 33.3 pixels. The ray therefore meets the near face at the box's centre line, x = 1.
    engine::RaycastHit hit;
    ASSERT_TRUE(engine::Physics::Raycast(ray, hit));
    ExpectNear(hit.point, {1, 2, -1}, 1e-3f);
    // The ray starts on the near plane, not at the camera's position.
    ExpectNear(ray.origin, camera->ScreenToWorldPoint({400.0f + 300.0f / 9.0f, 300.0f, camera->NearClipPlane()}));
}

TEST_F(CameraTest, HandSetMatricesReplaceThePoseAndTheFields) {
    ScreenSize(1000, 1000);
    const engine::Matrix4x4 view = engine::Matrix4x4::Translate({0, 0, -10});
    // Moves the world origin to z = -10 in camera space, which is 10 ahead as that space looks
    // down -z. The camera's own transform stays at the origin, so the depth of 10 can come from
    // this matrix alone.
    camera->SetWorldToCameraMatrix(view);
    ExpectNear(camera->WorldToViewportPoint({0, 0, 0}), {0.5f, 0.5f, 10});
    camera->SetProjectionMatrix(engine::Matrix4x4::Ortho(-1, 1, -1, 1, 0.1f, 100));
    // The box from -1 to 1 puts x = 1 on the right edge; the field of view would have put it at
    // 0.55.
    ExpectNear(camera->WorldToViewportPoint({1, 0, 0}), {1.0f, 0.5f, 10});
    // After both resets the pose and the field of view count again: a point 10 along +z is back in
    // the centre at depth 10.
    camera->ResetWorldToCameraMatrix();
    camera->ResetProjectionMatrix();
    ExpectNear(camera->WorldToViewportPoint({0, 0, 10}), {0.5f, 0.5f, 10});
}

TEST_F(CameraTest, AnObliqueProjectionPutsTheNearPlaneOnTheClipPlane) {
    ScreenSize(1000, 1000);
    // Camera space looks down -z; the plane z = -5 facing the camera is (0, 0, 1, 5).
    const engine::Matrix4x4 oblique = camera->CalculateObliqueMatrix({0, 0, 1, 5});
    for (const Vector3 onPlane : {Vector3{0, 0, -5}, Vector3{2, -1, -5}}) {
        const engine::Vector4 clip = oblique * engine::Vector4(onPlane, 1.0f);
        // The near plane is where z / w is -1 in clip space, so points on the given plane have to
        // land there, off the axis as well as on it.
        EXPECT_NEAR(clip.z / clip.w, -1.0f, 1e-4f);
    }
    const engine::Vector4 beyond = oblique * engine::Vector4(Vector3{0, 0, -20}, 1.0f);
    EXPECT_GT(beyond.z / beyond.w, -1.0f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMain) {
    // The fixture's camera carries no main tag, so it does not count although it is enabled.
    EXPECT_EQ(Camera::Main(), nullptr);
    SceneObject& other = SceneObject::Create("main");
    other.SetTag(Camera::MainCameraTag);
    auto& main = other.AddComponent<Camera>();
    main.SetDepth(-1.0f);
    EXPECT_EQ(Camera::Main(), &main);
    // Listed by depth, not by age: the newer camera comes first with its depth of -1. Disabling it
    // below takes it out of both the list and the main lookup.
    EXPECT_EQ(Camera::AllCameras(), (std::vector<Camera*>{&main, camera}));
    main.SetEnabled(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    EXPECT_EQ(Camera::AllCameras(), (std::vector<Camera*>{camera}));
}

} // namespace
