/*
 * Builds a DrawList of camera passes and submits it to the current back end. PlaceRenderers lists
 * the enabled renderers and fixes the poses of those on drawn layers; PassFor then culls them for
 * one camera, tells listeners, gathers draw items, keys and sorts them, and appends UI batches.
 * RenderFrame shares one Placed among its passes, so a renderer is placed at most once per call,
 * while BuildPass makes its own for one camera. The file-level state holds the back end and the
 * plain pointers taken by Register and AddUiBatchSource, which must be withdrawn before their
 * objects are destroyed.
 */
#include "engine/render/RenderSystem.h"

#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/IUiBatchSource.h"
#include "engine/render/IWillRenderListener.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderEnvironment.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Skybox.h"
#include "engine/time/DrawPacing.h"
#include "engine/time/FrameLoop.h"
#include "engine/time/FrameOrder.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <bit>

namespace engine {

namespace {

struct RenderState {
    std::shared_ptr<IRenderBackend> backend = std::make_shared<NullRenderBackend>();
    // Enabled renderers in the order they were enabled.
    std::vector<Renderer*> renderers;
    std::vector<IUiBatchSource*> uiSources;
    std::int64_t lastDrawnFrame = -1;
    bool anyCamera = false;
};

RenderState state;

// Between the body's last two steps (or past the latest, extrapolating), unless game code moved it since.
Matrix4x4 DrawnPose(const Renderer& renderer) {
    const Matrix4x4 world = renderer.GetTransform().LocalToWorldMatrix();
    const auto* body = renderer.GetSceneObject().FindInParents<RigidBody>();
    if (!body || body->Interpolation() == RigidBodyInterpolation::None || !body->LastStepPoses()) {
        return world;
    }
    const RigidBody::StepPoses& poses = *body->LastStepPoses();
    const Vector3 position = body->GetTransform().Position();
    const Quaternion rotation = body->GetTransform().Rotation();
    // The comparison is exact: any difference from the latest step's pose means something moved
    // the body after the step, and blending would pull it back toward a stale path.
    if (position != poses.latestPosition || !(rotation == poses.latestRotation)) {
        return world;
    }
    const float fraction = FrameLoop::FixedStepFraction();
    Vector3 drawnPosition;
    Quaternion drawnRotation;
    if (body->Interpolation() == RigidBodyInterpolation::Interpolate) {
        drawnPosition = Vector3::LerpUnclamped(poses.previousPosition, poses.latestPosition, fraction);
        drawnRotation = Quaternion::Slerp(poses.previousRotation, poses.latestRotation, fraction);
    } else {
        // With x going from 2 to 3 and a fraction of 0.25, interpolating draws at 2.25, behind the
        // latest step, and extrapolating uses 1.25 along the same line, which is 3.25.
        drawnPosition = Vector3::LerpUnclamped(poses.previousPosition, poses.latestPosition, 1.0f + fraction);
        drawnRotation = Quaternion::SlerpUnclamped(poses.previousRotation, poses.latestRotation, 1.0f + fraction);
    }
    const Matrix4x4 bodyNow = Matrix4x4::TRS(position, rotation, Vector3::One());
    const Matrix4x4 bodyDrawn = Matrix4x4::TRS(drawnPosition, drawnRotation, Vector3::One());
    // The inverse of bodyNow times world is the renderer's pose relative to the body, so a child
    // mesh keeps its offset and moves with the drawn body. Both body matrices use unit scale,
    // leaving the scale already in world untouched.
    return bodyDrawn * bodyNow.Inverse() * world;
}

void TellListeners(const Renderer& renderer, Camera& camera) {
    for (const auto& component : renderer.GetSceneObject().Components()) {
        if (auto* listener = dynamic_cast<IWillRenderListener*>(component.get());
            listener && component->IsActiveAndEnabled()) {
            listener->OnWillRenderObject(camera);
        }
    }
}

// Keys the items from index first on, those one renderer just added. An item without a material
// sorts as opaque geometry.
template <typename Item> void AssignKeys(std::vector<Item>& items, std::size_t first, float viewDepth) {
    for (std::size_t i = first; i < items.size(); ++i) {
        const Material* material = items[i].material;
        items[i].sortKey = RenderSystem::SortKey(material ? material->RenderQueue() : Material::GeometryQueue,
                                                 material && material->IsTransparent(), viewDepth);
    }
}

template <typename Item> void SortByKey(std::vector<Item>& items) {
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.sortKey < b.sortKey; });
}

// The sources' batches for the camera, with a revision that changes whenever any of them does.
void CollectUiBatches(const Camera& camera, CameraPass& pass) {
    std::uint64_t revision = 0;
    bool known = true;
    for (IUiBatchSource* source : state.uiSources) {
        const std::size_t before = pass.uiBatches.size();
        source->CollectUiBatches(camera, pass.uiBatches);
        if (pass.uiBatches.size() != before) {
            const std::uint64_t own = source->UiBatchesRevision();
            // A revision of 0 stands for unknown: one such source that added batches makes the
            // whole pass 0. Sources that added none are left out of the mix.
            known = known && own != 0;
            // Each source's numbers are its own, so mixing them in order keeps a change of any one a change.
            revision = (revision ^ own) * 0x9E3779B97F4A7C15ull;
            revision ^= revision >> 31;
        }
    }
    pass.uiBatchesRevision = known ? revision : 0;
}

} // namespace

// The enabled renderers of a frame and where those placed so far are drawn. Only renderers on a layer some camera of
// the frame draws are placed (all before any camera's listeners run); the others cost nothing unless a listener brings
// them into view. Most renderers of a frame are never placed, so their poses are kept apart from the list.
struct RenderSystem::Placed {
    struct Pose {
        Matrix4x4 localToWorld;
        Bounds bounds;
    };
    struct Entry {
        Renderer* renderer;
        int pose;
    };
    static constexpr int NotPlaced = -1;

    std::vector<Entry> entries;
    std::vector<Pose> poses;

    // Places the renderer on first request and reuses the result afterwards, so all passes sharing
    // this Placed see one pose. The returned reference holds only until another entry is placed,
    // as push_back can reallocate; entries store an index for the same reason.
    const Pose& PoseOf(Entry& entry) {
        if (entry.pose == NotPlaced) {
            // Owed work moves the object, so it has to run before the pose is read.
            entry.renderer->PayOwedPlacement();
            const Matrix4x4 localToWorld = DrawnPose(*entry.renderer);
            entry.pose = static_cast<int>(poses.size());
            poses.push_back({localToWorld, entry.renderer->BoundsAt(localToWorld)});
        }
        return poses[static_cast<std::size_t>(entry.pose)];
    }
};

RenderSystem::Placed RenderSystem::PlaceRenderers(int drawnLayers) {
    Placed placed;
    placed.entries.reserve(state.renderers.size());
    for (Renderer* renderer : state.renderers) {
        if (renderer->IsActiveAndEnabled()) {
            // Listed even when its layer is not drawn: a listener may change a layer or mask later
            // in the frame, and PassFor then places it on demand.
            Placed::Entry& entry = placed.entries.emplace_back(Placed::Entry{renderer, Placed::NotPlaced});
            if (LayerMask::Contains(drawnLayers, renderer->GetSceneObject().Layer())) {
                placed.PoseOf(entry);
            }
        }
    }
    return placed;
}

CameraPass RenderSystem::PassFor(Camera& camera, Placed& placed) {
    CameraPass pass;
    pass.cameraId = camera.GetInstanceID();
    pass.target = camera.TargetTexture();
    if (pass.target && !pass.target->IsCreated()) {
        RenderSystem::CreateTarget(*pass.target);
    }
    pass.pixelRect = camera.PixelRect();
    pass.worldToCamera = camera.WorldToCameraMatrix();
    pass.projection = camera.ProjectionMatrix();
    pass.clearFlags = camera.ClearFlags();
    pass.backgroundColor = camera.BackgroundColor();
    if (const auto* sky = camera.GetSceneObject().GetComponent<Skybox>(); sky && sky->IsEnabled()) {
        pass.skybox = sky->GetMaterial();
    }
    pass.environment = RenderEnvironment::Current();

    // Remembered so that a camera rendered from inside a listener hands the current camera back to
    // the pass around it.
    Camera* outer = Camera::Current();
    for (Placed::Entry& entry : placed.entries) {
        Renderer& renderer = *entry.renderer;
        const int layer = renderer.GetSceneObject().Layer();
        // Tested again for each camera because listeners run earlier in the frame may have changed
        // the mask, the layer or the enabled state.
        if (!LayerMask::Contains(camera.CullingMask(), layer) || !renderer.IsActiveAndEnabled()) {
            continue;
        }
        const Placed::Pose& pose = placed.PoseOf(entry);
        if (!camera.Sees(layer, pose.bounds)) {
            continue;
        }
        Camera::SetCurrent(&camera);
        // Listeners run before the draw items are gathered, so a material they swap shows in this
        // pass. The pose was taken above, so moving the object does not change the localToWorld
        // passed on below.
        TellListeners(renderer, camera);
        renderer.lastDrawnFrame = Time::FrameCount();
        const std::size_t meshes = pass.meshes.size();
        const std::size_t lines = pass.lines.size();
        const std::size_t particles = pass.particles.size();
        renderer.AddDrawItems(pass, pose.localToWorld);
        for (std::size_t i = meshes; i < pass.meshes.size(); ++i) {
            pass.meshes[i].castsShadow = renderer.CastsShadows();
        }
        // The camera looks along negative z in view space, so negating gives a depth that grows
        // away from it. The centre of the box stands for the whole renderer.
        const float viewDepth = -pass.worldToCamera.MultiplyPoint3x4(pose.bounds.center).z;
        AssignKeys(pass.meshes, meshes, viewDepth);
        AssignKeys(pass.lines, lines, viewDepth);
        AssignKeys(pass.particles, particles, viewDepth);
    }
    Camera::SetCurrent(outer);
    SortByKey(pass.meshes);
    SortByKey(pass.lines);
    SortByKey(pass.particles);
    CollectUiBatches(camera, pass);
    return pass;
}

void RenderSystem::Install() {
    // Particles move after the game's late update, so each frame draws them where that frame left them.
    FrameLoop::Subscribe(FrameStage::LateUpdate, ParticleSystem::SimulateAll, FrameOrder::Effects);
    FrameLoop::Subscribe(FrameStage::Render, RenderPacedFrame);
}

void RenderSystem::RenderPacedFrame() {
    if (DrawPacing::DrawsThisFrame()) {
        RenderFrame();
    }
}

void RenderSystem::Reset() {
    state = RenderState{};
}

void RenderSystem::SetBackend(std::shared_ptr<IRenderBackend> backend) {
    // Replacing null here, as the initial state does, keeps the pointer non-null, which the
    // unchecked dereferences in Submit, Flush and Backend calls rely on.
    state.backend = backend ? std::move(backend) : std::make_shared<NullRenderBackend>();
}

IRenderBackend& RenderSystem::Backend() {
    return *state.backend;
}

void RenderSystem::AddUiBatchSource(IUiBatchSource& source) {
    if (std::find(state.uiSources.begin(), state.uiSources.end(), &source) == state.uiSources.end()) {
        state.uiSources.push_back(&source);
    }
}

void RenderSystem::RemoveUiBatchSource(IUiBatchSource& source) {
    std::erase(state.uiSources, &source);
}

void RenderSystem::RenderFrame() {
    const std::vector<Camera*> cameras = Camera::AllCameras();
    Placed placed = PlaceRenderers(DrawnLayers());
    DrawList list;
    list.endOfFrame = true;
    for (Camera* camera : cameras) {
        list.passes.push_back(PassFor(*camera, placed));
    }
    // Set after the passes are built, so IsVisible called from a listener still compares against
    // the last completed RenderFrame. RenderNow leaves both values alone.
    state.lastDrawnFrame = Time::FrameCount();
    state.anyCamera = !cameras.empty();
    state.backend->Submit(list);
}

void RenderSystem::RenderNow(Camera& camera) {
    DrawList list;
    list.passes.push_back(BuildPass(camera));
    state.backend->Submit(list);
}

CameraPass RenderSystem::BuildPass(Camera& camera) {
    Placed placed = PlaceRenderers(camera.CullingMask());
    return PassFor(camera, placed);
}

int RenderSystem::DrawnLayers() {
    return Camera::AllCamerasMask();
}

std::uint64_t RenderSystem::SortKey(int renderQueue, bool transparent, float viewDepth) {
    const auto queue = static_cast<std::uint64_t>(std::clamp(renderQueue, 0, 0xFFFF));
    // Non-negative floats order like their bit patterns.
    const std::uint32_t depthBits = std::bit_cast<std::uint32_t>(viewDepth > 0.0f ? viewDepth : 0.0f);
    // At one queue, depths 1 and 2 have the bits 0x3F800000 and 0x40000000. Opaque keys keep that
    // order, near first; transparent ones become 0xC07FFFFF and 0xBFFFFFFF, so the farther item
    // comes first. Depths at or behind the camera count as 0.
    return queue << 32 | (transparent ? UINT32_MAX - depthBits : depthBits);
}

std::int64_t RenderSystem::LastDrawnFrame() {
    return state.lastDrawnFrame;
}

bool RenderSystem::HasDrawnAnyCamera() {
    return state.anyCamera;
}

std::string RenderSystem::GraphicsDeviceName() {
    return state.backend->DeviceName();
}

void RenderSystem::Flush() {
    state.backend->Flush();
}

void RenderSystem::Register(Renderer& renderer) {
    if (std::find(state.renderers.begin(), state.renderers.end(), &renderer) == state.renderers.end()) {
        state.renderers.push_back(&renderer);
    }
}

void RenderSystem::Unregister(Renderer& renderer) {
    std::erase(state.renderers, &renderer);
}

void RenderSystem::CreateTarget(RenderTexture& target) {
    state.backend->CreateTarget(target);
    // The flag is set here rather than by the caller, so storage made from PassFor and from
    // RenderTexture::Create is tracked alike. ReleaseTarget leaves clearing it to
    // RenderTexture::Release.
    target.MarkCreated();
}

void RenderSystem::ReleaseTarget(RenderTexture& target) {
    state.backend->ReleaseTarget(target);
}

} // namespace engine
