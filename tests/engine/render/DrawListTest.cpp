#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/NullPlatform.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/IUiBatchSource.h"
#include "engine/render/IWillRenderListener.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Resources.h"
#include "engine/time/Time.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using engine::Camera;
using engine::Material;
using engine::Mesh;
using engine::MeshRenderer;
using engine::NullRenderBackend;
using engine::RenderSystem;
using engine::SceneObject;
using engine::Vector3;

class DrawListTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RenderSystem::SetBackend(backend);
        cube = engine::Resources::Adopt("Cube", std::make_unique<Mesh>());
        cube->SetVertices({{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, {0.5f, -0.5f, 0.5f}});
        cube->SetTriangles({0, 1, 2});
        opaque = engine::Resources::Adopt("Opaque", std::make_unique<Material>());
        glass = engine::Resources::Adopt("Glass", std::make_unique<Material>());
        glass->SetRenderQueue(Material::TransparentQueue);
        camera = &SceneObject::Create("camera").AddComponent<Camera>();
    }

    MeshRenderer& Place(const char* name, const Vector3& position, Material* material) {
        SceneObject& object = SceneObject::Create(name);
        object.GetTransform().SetPosition(position);
        object.AddComponent<engine::MeshFilter>().SetSharedMesh(cube);
        auto& renderer = object.AddComponent<MeshRenderer>();
        renderer.SetSharedMaterial(material);
        return renderer;
    }

    const engine::CameraPass& OnlyPass() const {
        EXPECT_EQ(backend->LastFrame().passes.size(), 1u);
        return backend->LastFrame().passes.front();
    }

    std::shared_ptr<NullRenderBackend> backend = std::make_shared<NullRenderBackend>();
    Mesh* cube = nullptr;
    Material* opaque = nullptr;
    Material* glass = nullptr;
    Camera* camera = nullptr;
};

TEST_F(DrawListTest, ObjectsInViewAreListedOnceSortedByQueueAndDepth) {
    const MeshRenderer& farWall = Place("far wall", {0, 0, 30}, opaque);
    const MeshRenderer& nearWall = Place("near wall", {0, 0, 10}, opaque);
    const MeshRenderer& nearGlass = Place("near glass", {0, 0, 5}, glass);
    const MeshRenderer& farGlass = Place("far glass", {0, 0, 20}, glass);
    Place("behind", {0, 0, -10}, opaque);
    Place("hidden", {0, 0, 15}, opaque).GetSceneObject().SetActive(false);
    Place("off", {0, 0, 15}, opaque).SetEnabled(false);
    MeshRenderer& culled = Place("masked", {0, 0, 15}, opaque);
    culled.GetSceneObject().SetLayer(5);
    camera->SetCullingMask(engine::LayerMask::Everything & ~engine::LayerMask::Bit(5));

    RunFrames(1);

    std::vector<int> listed;
    for (const engine::MeshDrawItem& item : OnlyPass().meshes) {
        listed.push_back(item.rendererId);
    }
    EXPECT_EQ(listed, (std::vector<int>{nearWall.GetInstanceID(), farWall.GetInstanceID(), farGlass.GetInstanceID(),
                                        nearGlass.GetInstanceID()}));
    EXPECT_TRUE(nearWall.IsVisible());
    EXPECT_FALSE(culled.IsVisible());
}

TEST_F(DrawListTest, EachCameraDrawsByDepthIntoItsTarget) {
    Place("wall", {0, 0, 10}, opaque);
    engine::RenderTexture target({.width = 64, .height = 32});
    auto& mirror = SceneObject::Create("mirror").AddComponent<Camera>();
    mirror.SetDepth(-1.0f);
    mirror.SetTargetTexture(&target);
    RunFrames(1);
    const auto& passes = backend->LastFrame().passes;
    ASSERT_EQ(passes.size(), 2u);
    EXPECT_EQ(passes[0].cameraId, mirror.GetInstanceID());
    EXPECT_EQ(passes[0].target, &target);
    EXPECT_EQ(passes[0].pixelRect.width, 64.0f);
    EXPECT_EQ(passes[1].target, nullptr);
    EXPECT_EQ(passes[1].meshes.size(), 1u);
    EXPECT_TRUE(target.IsCreated());
    EXPECT_EQ(backend->TargetCreations(target.GetInstanceID()), 1);
}

TEST_F(DrawListTest, AnInterpolatedBodyIsDrawnBetweenItsLastTwoSteps) {
    engine::Time::SetFixedDeltaTime(0.02f);
    MeshRenderer& crate = Place("crate", {0, 0, 10}, opaque);
    auto& body = crate.GetSceneObject().AddComponent<engine::RigidBody>();
    crate.GetSceneObject().AddComponent<engine::BoxCollider>();
    body.SetUseGravity(false);
    body.SetInterpolation(engine::RigidBodyInterpolation::Interpolate);
    body.SetVelocity({10, 0, 0});

    // 0.03 s: one step taken (x = 0.2), half of the next one gone.
    RunFrames(1, 0.03f);
    const float stepped = crate.GetTransform().Position().x;
    ASSERT_NEAR(stepped, 0.2f, 1e-4f);
    ASSERT_EQ(OnlyPass().meshes.size(), 1u);
    const engine::Matrix4x4& drawn = OnlyPass().meshes.front().localToWorld;
    // Between the pose before the step (0) and after it (0.2), half way.
    EXPECT_NEAR(drawn.MultiplyPoint3x4(Vector3::Zero()).x, 0.1f, 1e-4f);

    // Moved by game code since the last step: drawn where it was put.
    crate.GetTransform().SetPosition({3, 0, 10});
    RenderSystem::RenderFrame();
    EXPECT_NEAR(OnlyPass().meshes.front().localToWorld.MultiplyPoint3x4(Vector3::Zero()).x, 3.0f, 1e-4f);
}

TEST_F(DrawListTest, AnUnchangedMeshOrMaterialIsNotUploadedAgain) {
    Place("wall", {0, 0, 10}, opaque);
    auto* image = engine::Resources::Adopt("Bricks", std::make_unique<engine::Texture2D>(4, 4));
    opaque->SetTexture("_MainTex", image);
    RunFrames(3);
    EXPECT_EQ(backend->MeshUploads(cube->GetInstanceID()), 1);
    EXPECT_EQ(backend->MaterialUploads(opaque->GetInstanceID()), 1);
    EXPECT_EQ(backend->TextureUploads(image->GetInstanceID()), 1);

    const auto revision = cube->GetRevision();
    cube->SetUv({{0, 0}, {1, 1}, {1, 0}});
    EXPECT_GT(cube->GetRevision(), revision);
    image->SetAnisoLevel(4);
    RunFrames(2);
    EXPECT_EQ(backend->MeshUploads(cube->GetInstanceID()), 2);
    EXPECT_EQ(backend->MaterialUploads(opaque->GetInstanceID()), 1);
    EXPECT_EQ(backend->TextureUploads(image->GetInstanceID()), 2);
}

class Reflection : public engine::Component, public engine::IWillRenderListener {
public:
    void OnWillRenderObject(Camera& camera) override {
        seenBy.push_back(camera.GetInstanceID());
        current = Camera::Current();
    }
    std::vector<int> seenBy;
    Camera* current = nullptr;
};

TEST_F(DrawListTest, ListenersHearOfEachCameraAboutToDrawTheirObject) {
    auto& reflection = Place("floor", {0, 0, 10}, opaque).GetSceneObject().AddComponent<Reflection>();
    Place("elsewhere", {0, 0, -10}, opaque).GetSceneObject().AddComponent<Reflection>();
    RunFrames(1);
    EXPECT_EQ(reflection.seenBy, (std::vector<int>{camera->GetInstanceID()}));
    EXPECT_EQ(reflection.current, camera);
    EXPECT_EQ(Camera::Current(), nullptr);
}

TEST_F(DrawListTest, ADisabledCameraDrawsOnlyWhenAskedAndThenAtOnce) {
    Place("wall", {0, 0, 10}, opaque);
    camera->SetEnabled(false);
    RunFrames(1);
    EXPECT_TRUE(backend->LastFrame().passes.empty());
    const int before = backend->SubmissionCount();
    camera->Render();
    EXPECT_EQ(backend->SubmissionCount(), before + 1);
    EXPECT_FALSE(backend->LastSubmission().endOfFrame);
    ASSERT_EQ(backend->LastSubmission().passes.size(), 1u);
    EXPECT_EQ(backend->LastSubmission().passes.front().meshes.size(), 1u);
}

class Overlay : public engine::IUiBatchSource {
public:
    void CollectUiBatches(const Camera& camera, std::vector<engine::UiBatch>& batches) override {
        engine::UiBatch batch;
        batch.AddQuad({{0, 0, 0}, {0, 0}, {}}, {{0, 1, 0}, {0, 1}, {}}, {{1, 1, 0}, {1, 1}, {}},
                      {{1, 0, 0}, {1, 0}, {}});
        batch.clipped = camera.Orthographic();
        batches.push_back(std::move(batch));
    }
};

TEST_F(DrawListTest, UiBatchesFollowTheScene) {
    Overlay overlay;
    RenderSystem::AddUiBatchSource(overlay);
    camera->SetOrthographic(true);
    RunFrames(1);
    ASSERT_EQ(OnlyPass().uiBatches.size(), 1u);
    EXPECT_EQ(OnlyPass().uiBatches.front().indices, (std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3}));
    EXPECT_TRUE(OnlyPass().uiBatches.front().clipped);
    RenderSystem::RemoveUiBatchSource(overlay);
    RunFrames(1);
    EXPECT_TRUE(OnlyPass().uiBatches.empty());
}

} // namespace
