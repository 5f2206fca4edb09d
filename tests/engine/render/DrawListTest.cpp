/*
 * Checks the draw lists that the render system submits, using a back end that records them and
 * counts uploads instead of drawing. A test places renderers and cameras in the scene, runs
 * frames, then reads the passes of the last frame or submission. Passes come in order of camera
 * depth, and a pass holds the meshes its camera sees as well as the batches of the registered UI
 * sources. The later tests hold the culling to one rule: skipping renderers on layers that no
 * camera draws must not change what a camera lists.
 */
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
#include "support/WillRenderCall.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace {

using engine::Camera;
using engine::Material;
using engine::Mesh;
using engine::MeshRenderer;
using engine::NullRenderBackend;
using engine::RenderSystem;
using engine::SceneObject;
using engine::Vector3;

// Sets up the recording back end, one mesh, two materials that differ in their render queue, and
// one enabled camera at the origin looking along +z. That camera makes the single pass that
// several tests read, and tests that add another set its depth to fix the order of passes.
class DrawListTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RenderSystem::SetBackend(backend);
        cube = engine::Resources::Adopt("Cube", std::make_unique<Mesh>());
        // Just one triangle, but its corners reach from -0.5 to 0.5 on each axis, so its bounds
        // are those of a unit cube.
        cube->SetVertices({{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, {0.5f, -0.5f, 0.5f}});
        cube->SetTriangles({0, 1, 2});
        opaque = engine::Resources::Adopt("Opaque", std::make_unique<Material>());
        glass = engine::Resources::Adopt("Glass", std::make_unique<Material>());
        // Puts this material in the queue that is drawn after the opaque one and sorted from far
        // to near.
        glass->SetRenderQueue(Material::TransparentQueue);
        camera = &SceneObject::Create("camera").AddComponent<Camera>();
    }

    // Renderers placed here share the one mesh, so its upload count does not grow with their
    // number. The returned renderer gives the caller the way to its scene object, for changing the
    // layer or adding components.
    MeshRenderer& Place(const char* name, const Vector3& position, Material* material) {
        SceneObject& object = SceneObject::Create(name);
        object.GetTransform().SetPosition(position);
        object.AddComponent<engine::MeshFilter>().SetSharedMesh(cube);
        auto& renderer = object.AddComponent<MeshRenderer>();
        renderer.SetSharedMaterial(material);
        return renderer;
    }

    // For use after a frame drawn by one camera. The check is an EXPECT because GoogleTest's fatal
    // checks work only in functions that return void.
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
    // This object and the next two lie at depth 15, well in view, so each can be missing for one
    // reason alone: an inactive object, a disabled renderer, a layer outside the mask.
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
    // Opaque meshes come first and from near to far, 10 then 30; transparent ones follow from far
    // to near, 20 then 5, so that what lies behind is there to blend over.
    EXPECT_EQ(listed, (std::vector<int>{nearWall.GetInstanceID(), farWall.GetInstanceID(), farGlass.GetInstanceID(),
                                        nearGlass.GetInstanceID()}));
    EXPECT_TRUE(nearWall.IsVisible());
    EXPECT_FALSE(culled.IsVisible());
}

TEST_F(DrawListTest, EachCameraDrawsByDepthIntoItsTarget) {
    Place("wall", {0, 0, 10}, opaque);
    engine::RenderTexture target({.width = 64, .height = 32});
    auto& mirror = SceneObject::Create("mirror").AddComponent<Camera>();
    // The lower depth makes this camera's pass the first, although it was created after the
    // fixture's.
    mirror.SetDepth(-1.0f);
    mirror.SetTargetTexture(&target);
    RunFrames(1);
    const auto& passes = backend->LastFrame().passes;
    ASSERT_EQ(passes.size(), 2u);
    EXPECT_EQ(passes[0].cameraId, mirror.GetInstanceID());
    EXPECT_EQ(passes[0].target, &target);
    // The width comes from the 64 by 32 target, not from the screen.
    EXPECT_EQ(passes[0].pixelRect.width, 64.0f);
    EXPECT_EQ(passes[1].target, nullptr);
    EXPECT_EQ(passes[1].meshes.size(), 1u);
    // Nothing here creates the texture by hand: rendering into it does, and the back end sees that
    // happen once.
    EXPECT_TRUE(target.IsCreated());
    EXPECT_EQ(backend->TargetCreations(target.GetInstanceID()), 1);
}

TEST_F(DrawListTest, AnInterpolatedBodyIsDrawnBetweenItsLastTwoSteps) {
    engine::Time::SetFixedDeltaTime(0.02f);
    MeshRenderer& crate = Place("crate", {0, 0, 10}, opaque);
    auto& body = crate.GetSceneObject().AddComponent<engine::RigidBody>();
    crate.GetSceneObject().AddComponent<engine::BoxCollider>();
    // Without gravity the velocity stays at 10 along x, so one step of 0.02 s moves the body by
    // exactly 0.2.
    body.SetUseGravity(false);
    body.SetInterpolation(engine::RigidBodyInterpolation::Interpolate);
    body.SetVelocity({10, 0, 0});

    // 0.03 s: one step taken (x = 0.2), half of the next one gone.
    RunFrames(1, 0.03f);
    // The transform holds the pose after the step. Interpolation shows only in the matrix handed
    // to the back end, which is why the two are checked apart.
    const float stepped = crate.GetTransform().Position().x;
    ASSERT_NEAR(stepped, 0.2f, 1e-4f);
    ASSERT_EQ(OnlyPass().meshes.size(), 1u);
    const engine::Matrix4x4& drawn = OnlyPass().meshes.front().localToWorld;
    // Between the pose before the step (0) and after it (0.2), half way.
    EXPECT_NEAR(drawn.MultiplyPoint3x4(Vector3::Zero()).x, 0.1f, 1e-4f);

    // Moved by game code since the last step: drawn where it was put.
    crate.GetTransform().SetPosition({3, 0, 10});
    // Renders without running a frame, so no time passes and no physics step comes between the
    // move and the drawing.
    RenderSystem::RenderFrame();
    EXPECT_NEAR(OnlyPass().meshes.front().localToWorld.MultiplyPoint3x4(Vector3::Zero()).x, 3.0f, 1e-4f);
}

TEST_F(DrawListTest, AnUnchangedMeshOrMaterialIsNotUploadedAgain) {
    Place("wall", {0, 0, 10}, opaque);
    auto* image = engine::Resources::Adopt("Bricks", std::make_unique<engine::Texture2D>(4, 4));
    opaque->SetTexture("_MainTex", image);
    // Three frames with the same data: the first uploads and the other two must find nothing
    // changed.
    RunFrames(3);
    EXPECT_EQ(backend->MeshUploads(cube->GetInstanceID()), 1);
    EXPECT_EQ(backend->MaterialUploads(opaque->GetInstanceID()), 1);
    EXPECT_EQ(backend->TextureUploads(image->GetInstanceID()), 1);

    const auto revision = cube->GetRevision();
    // Raises the mesh's revision, which leads to one more upload, not one for each of the two
    // frames that follow.
    cube->SetUv({{0, 0}, {1, 1}, {1, 0}});
    EXPECT_GT(cube->GetRevision(), revision);
    // Changes the texture alone. The material that refers to it keeps its count of 1, so a
    // texture's change does not spread to its material.
    image->SetAnisoLevel(4);
    RunFrames(2);
    EXPECT_EQ(backend->MeshUploads(cube->GetInstanceID()), 2);
    EXPECT_EQ(backend->MaterialUploads(opaque->GetInstanceID()), 1);
    EXPECT_EQ(backend->TextureUploads(image->GetInstanceID()), 2);
}

// Records which cameras announced that they are about to draw its object, and which camera was
// current during the call, since that can no longer be read after the frame.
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
    // The current camera is set just for the length of its rendering; between frames there is
    // none.
    EXPECT_EQ(Camera::Current(), nullptr);
}

TEST_F(DrawListTest, ADisabledCameraDrawsOnlyWhenAskedAndThenAtOnce) {
    Place("wall", {0, 0, 10}, opaque);
    camera->SetEnabled(false);
    RunFrames(1);
    // The frame is still submitted with its only camera disabled, but it has no passes.
    EXPECT_TRUE(backend->LastFrame().passes.empty());
    const int before = backend->SubmissionCount();
    camera->Render();
    // Rendering on demand submits at once, without waiting for a frame. The submission is marked
    // as not ending the frame, so it is read through the last submission.
    EXPECT_EQ(backend->SubmissionCount(), before + 1);
    EXPECT_FALSE(backend->LastSubmission().endOfFrame);
    ASSERT_EQ(backend->LastSubmission().passes.size(), 1u);
    EXPECT_EQ(backend->LastSubmission().passes.front().meshes.size(), 1u);
}

// Mesh items of one pass as a back end reads them.
struct ListedMesh {
    const Mesh* mesh;
    const Material* material;
    engine::Matrix4x4 localToWorld;
    std::uint64_t sortKey;
    int rendererId;
    // Compares matrices and sort keys exactly, with no tolerance, so two lists are equal only if
    // they were worked out the same way and stand in the same order.
    bool operator==(const ListedMesh&) const = default;
};

// Copies the items out, so a list can be kept and edited apart from the pass it came from.
std::vector<ListedMesh> Listed(const engine::CameraPass& pass) {
    std::vector<ListedMesh> listed;
    for (const engine::MeshDrawItem& item : pass.meshes) {
        listed.push_back({item.mesh, item.material, item.localToWorld, item.sortKey, item.rendererId});
    }
    return listed;
}

// Only renderers on layers some camera draws are placed; each camera's list must be what it would be with every
// renderer placed: the items of a camera seeing every layer, less those its mask leaves out.
TEST_F(DrawListTest, CamerasDrawingSomeLayersListWhatTheyWouldWithEveryRendererPlaced) {
    constexpr int Ground = 8;
    constexpr int Cars = 9;
    struct Case {
        const char* name;
        // One mask for each enabled camera; a case with a single mask leaves the second camera
        // disabled.
        std::vector<int> masks;
    };
    const std::vector<Case> cases = {
        {"every layer", {engine::LayerMask::Everything}},
        {"one layer", {engine::LayerMask::Bit(Cars)}},
        {"two layers", {engine::LayerMask::Bit(Ground) | engine::LayerMask::Bit(0)}},
        {"no layer", {engine::LayerMask::Nothing}},
        {"a camera per layer", {engine::LayerMask::Bit(Ground), engine::LayerMask::Bit(Cars)}},
    };
    engine::Time::SetFixedDeltaTime(0.02f);
    // Remembers each renderer's layer by its instance id, the only link back from a listed item,
    // so that the expected list can be filtered without asking the render system.
    std::map<int, int> layerOf;
    const auto placeOn = [&](const char* name, const Vector3& position, Material* material, int layer) {
        MeshRenderer& renderer = Place(name, position, material);
        renderer.GetSceneObject().SetLayer(layer);
        layerOf[renderer.GetInstanceID()] = layer;
        return &renderer;
    };
    placeOn("road", {0, -1, 20}, opaque, Ground);
    placeOn("window", {1, 0, 8}, glass, Ground);
    placeOn("sign", {-2, 1, 15}, opaque, 0);
    MeshRenderer* car = placeOn("car", {0, 0, 10}, opaque, Cars);
    auto& body = car->GetSceneObject().AddComponent<engine::RigidBody>();
    car->GetSceneObject().AddComponent<engine::BoxCollider>();
    body.SetUseGravity(false);
    // An interpolated body is drawn away from its transform's pose, so a difference between the
    // two ways of building a list would show in the matrix.
    body.SetInterpolation(engine::RigidBodyInterpolation::Interpolate);
    body.SetVelocity({10, 0, 2});
    auto& wheel = SceneObject::Create("wheel");
    // The wheel has no body of its own: its matrix depends on the moving car above it, which
    // brings a child of an interpolated body into the comparison.
    wheel.GetTransform().SetParent(&car->GetTransform(), false);
    wheel.GetTransform().SetLocalPosition({0.8f, -0.3f, 1.2f});
    wheel.SetLayer(Cars);
    wheel.AddComponent<engine::MeshFilter>().SetSharedMesh(cube);
    auto& wheelRenderer = wheel.AddComponent<MeshRenderer>();
    wheelRenderer.SetSharedMaterial(opaque);
    layerOf[wheelRenderer.GetInstanceID()] = Cars;

    std::vector<Camera*> cameras = {camera};
    cameras.push_back(&SceneObject::Create("second camera").AddComponent<Camera>());
    cameras.back()->GetTransform().SetPosition({0, 2, -3});
    // Draws after the fixture's camera, so that pass i of a frame belongs to camera i.
    cameras.back()->SetDepth(1.0f);
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        for (std::size_t i = 0; i < cameras.size(); ++i) {
            cameras[i]->SetEnabled(i < each.masks.size());
            // Set anew for each case, because the comparison below leaves the masks wide open.
            cameras[i]->SetCullingMask(i < each.masks.size() ? each.masks[i] : engine::LayerMask::Nothing);
        }
        // Part of a step gone, so the car is drawn between its last two steps.
        RunFrames(1, 0.03f);
        // A copy, so the frame as drawn stays at hand while the masks are changed and further
        // passes are built.
        const engine::DrawList frame = backend->LastFrame();
        ASSERT_EQ(frame.passes.size(), each.masks.size());
        for (std::size_t i = 0; i < each.masks.size(); ++i) {
            // With the mask open the pass lists every layer in view. Taking out the layers the
            // case's mask lacks gives what the frame should have held: for the mask of the cars'
            // layer alone, the car and the wheel remain.
            cameras[i]->SetCullingMask(engine::LayerMask::Everything);
            std::vector<ListedMesh> expected = Listed(RenderSystem::BuildPass(*cameras[i]));
            std::erase_if(expected, [&](const ListedMesh& item) {
                return !engine::LayerMask::Contains(each.masks[i], layerOf.at(item.rendererId));
            });
            // Keeps the comparison from passing on two empty lists: the expected one may be empty
            // only where the mask draws nothing.
            EXPECT_EQ(expected.empty(), each.masks[i] == engine::LayerMask::Nothing) << "camera " << i;
            EXPECT_EQ(Listed(frame.passes[i]), expected) << "camera " << i;
        }
    }
}

// A renderer left unplaced because no camera drew its layer when the frame began is placed when a camera comes to
// draw it: after each change that brings its layer into a camera's view, between frames or by a listener within one.
TEST_F(DrawListTest, ARendererIsPlacedWhenItsLayerComesIntoACamerasView) {
    constexpr int Seen = 8;
    constexpr int Unseen = 9;
    struct Scene {
        // The trigger is drawn from the start and carries the listener; the target starts on a
        // layer no camera draws. The second camera's pass is the one examined.
        MeshRenderer* trigger;
        MeshRenderer* target;
        Camera* second;
    };
    struct Case {
        const char* name;
        std::function<void(Scene&)> change;
        // Tells whether the change is made before the frame or from inside it, during the first
        // call to the trigger's listener.
        bool byListener;
    };
    const std::vector<Case> cases = {
        {"its layer changed between frames", [](Scene& scene) { scene.target->GetSceneObject().SetLayer(Seen); },
         false},
        {"a camera's mask changed between frames",
         [](Scene& scene) { scene.second->SetCullingMask(engine::LayerMask::Bit(Unseen)); }, false},
        {"its layer changed by a listener", [](Scene& scene) { scene.target->GetSceneObject().SetLayer(Seen); }, true},
        {"a later camera's mask changed by a listener",
         [](Scene& scene) { scene.second->SetCullingMask(engine::LayerMask::Bit(Unseen)); }, true},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        Scene scene;
        scene.trigger = &Place("trigger", {0, 0, 10}, opaque);
        scene.trigger->GetSceneObject().SetLayer(Seen);
        auto& listener = scene.trigger->GetSceneObject().AddComponent<testing_support::WillRenderCall>();
        scene.target = &Place("target", {1, 0, 12}, opaque);
        scene.target->GetSceneObject().SetLayer(Unseen);
        camera->SetCullingMask(engine::LayerMask::Bit(Seen));
        scene.second = &SceneObject::Create("second camera").AddComponent<Camera>();
        // Makes this camera's pass the second, at index 1, so a change made while the first camera
        // draws still comes before it.
        scene.second->SetDepth(1.0f);
        scene.second->SetCullingMask(engine::LayerMask::Bit(Seen));
        RunFrames(1);
        // Confirms the starting point: the trigger is listed and the target is not, so a target
        // found later is there because of the change.
        ASSERT_EQ(backend->LastFrame().passes.at(1).meshes.size(), 1u);

        if (each.byListener) {
            // Clears itself after the change, so the change is made once, although both cameras
            // draw the trigger.
            listener.action = [&] {
                each.change(scene);
                listener.action = nullptr;
            };
        } else {
            each.change(scene);
        }
        RunFrames(1);
        const std::vector<ListedMesh> listed = Listed(backend->LastFrame().passes.at(1));
        const auto drawn = std::find_if(listed.begin(), listed.end(), [&](const ListedMesh& item) {
            return item.rendererId == scene.target->GetInstanceID();
        });
        // Fatal, because the next line reads through the iterator, which must not be the end.
        ASSERT_NE(drawn, listed.end());
        // Being listed is not enough: the matrix must be the target's present one, not one left
        // from before it was placed.
        EXPECT_EQ(drawn->localToWorld, scene.target->GetTransform().LocalToWorldMatrix());
        // Destroyed at once, so that the next case starts with the fixture's camera alone and no
        // renderers from this one.
        engine::DestroyNow(&scene.trigger->GetSceneObject());
        engine::DestroyNow(&scene.target->GetSceneObject());
        engine::DestroyNow(&scene.second->GetSceneObject());
    }
}

TEST_F(DrawListTest, ACameraRenderedOnDemandDrawsLayersNoEnabledCameraDraws) {
    const MeshRenderer& sign = Place("sign", {0, 0, 10}, opaque);
    sign.GetSceneObject().SetLayer(9);
    camera->SetCullingMask(engine::LayerMask::Bit(8));
    auto& mirror = SceneObject::Create("mirror").AddComponent<Camera>();
    mirror.SetEnabled(false);
    // The sign's layer is drawn by this disabled camera alone. The frame therefore lists nothing,
    // and the sign has to be placed when the camera is rendered on demand.
    mirror.SetCullingMask(engine::LayerMask::Bit(9));
    RunFrames(1);
    EXPECT_TRUE(OnlyPass().meshes.empty());
    mirror.Render();
    ASSERT_EQ(backend->LastSubmission().passes.size(), 1u);
    const std::vector<ListedMesh> listed = Listed(backend->LastSubmission().passes.front());
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed.front().rendererId, sign.GetInstanceID());
}

// A UI source with one quad and a revision the test can set, standing in for a real interface.
class Overlay : public engine::IUiBatchSource {
public:
    void CollectUiBatches(const Camera& camera, std::vector<engine::UiBatch>& batches) override {
        engine::UiBatch batch;
        batch.AddQuad({{0, 0, 0}, {0, 0}, {}}, {{0, 1, 0}, {0, 1}, {}}, {{1, 1, 0}, {1, 1}, {}},
                      {{1, 0, 0}, {1, 0}, {}});
        // Carries a property of the camera into the batch, so the test can tell that the source
        // was given the camera being drawn.
        batch.clipped = camera.Orthographic();
        batches.push_back(std::move(batch));
    }
    std::uint64_t UiBatchesRevision() const override { return revision; }
    std::uint64_t revision = 7;
};

TEST_F(DrawListTest, UiBatchesFollowTheScene) {
    Overlay overlay;
    RenderSystem::AddUiBatchSource(overlay);
    camera->SetOrthographic(true);
    RunFrames(1);
    ASSERT_EQ(OnlyPass().uiBatches.size(), 1u);
    // Four corners make two triangles that share the diagonal from corner 0 to corner 2.
    EXPECT_EQ(OnlyPass().uiBatches.front().indices, (std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3}));
    EXPECT_TRUE(OnlyPass().uiBatches.front().clipped);
    // The pass's revision stands while the source's does, so a back end keeps what it uploaded.
    const std::uint64_t revision = OnlyPass().uiBatchesRevision;
    EXPECT_NE(revision, 0u);
    RunFrames(1);
    EXPECT_EQ(OnlyPass().uiBatchesRevision, revision);
    // A new revision from the source must show as a new one for the pass, or a back end would go
    // on drawing the batches it kept.
    overlay.revision = 8;
    RunFrames(1);
    EXPECT_NE(OnlyPass().uiBatchesRevision, revision);
    overlay.revision = 0;
    RunFrames(1);
    EXPECT_EQ(OnlyPass().uiBatchesRevision, 0u) << "a source that does not know makes the pass unknown";
    // Taken off the list while the overlay is still alive, as the frames above call it through the
    // registered reference. The next frame then has no batches.
    RenderSystem::RemoveUiBatchSource(overlay);
    RunFrames(1);
    EXPECT_TRUE(OnlyPass().uiBatches.empty());
}

} // namespace
