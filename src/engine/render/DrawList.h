#pragma once

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/render/CameraClearFlags.h"
#include "engine/render/EnvironmentLight.h"
#include "engine/render/UiBatch.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace engine {

class Material;
class Mesh;
class RenderTexture;

// One material's draw of a mesh. The sort key orders a pass: render queue first, then, within the opaque queues,
// near to far, and within the transparent ones far to near.
struct MeshDrawItem {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    // Where the object stands this frame: between its last two physics steps for interpolated bodies.
    Matrix4x4 localToWorld = Matrix4x4::Identity();
    std::uint64_t sortKey = 0;
    // The renderer that asked for it (its instance id), for back ends that keep per-object state.
    int rendererId = 0;
    // It casts the scene sun's shadow.
    bool castsShadow = false;
};

// A strip of points drawn as a band facing the camera.
struct LineDrawItem {
    const Material* material = nullptr;
    // World space.
    std::vector<Vector3> points;
    float startWidth = 1.0f;
    float endWidth = 1.0f;
    Color startColor = Color::White();
    Color endColor = Color::White();
    bool loop = false;
    std::uint64_t sortKey = 0;
    int rendererId = 0;
};

struct ParticleVertex {
    // World space.
    Vector3 position;
    float size = 1.0f;
    // Degrees about the view direction.
    float rotation = 0.0f;
    Color color = Color::White();
    // Its tile of the item's texture sheet.
    int tile = 0;
};

// The live particles of one system, drawn as camera-facing quads.
struct ParticleDrawItem {
    const Material* material = nullptr;
    std::vector<ParticleVertex> particles;
    // The texture is a sheet of columns x rows tiles.
    int sheetColumns = 1;
    int sheetRows = 1;
    std::uint64_t sortKey = 0;
    int rendererId = 0;
};

// What one camera draws, in this order: clear, meshes, particles and lines (all by sort key), then UI batches in
// list order.
struct CameraPass {
    int cameraId = 0;
    // Null draws to the screen.
    RenderTexture* target = nullptr;
    // In pixels of the target (or the screen), from the bottom-left corner.
    Rect pixelRect;
    Matrix4x4 worldToCamera = Matrix4x4::Identity();
    Matrix4x4 projection = Matrix4x4::Identity();
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor;
    const Material* skybox = nullptr;
    // The scene's light, fog and sky; the back end's own light when the scene has none.
    std::optional<EnvironmentLight> environment;
    std::vector<MeshDrawItem> meshes;
    std::vector<LineDrawItem> lines;
    std::vector<ParticleDrawItem> particles;
    std::vector<UiBatch> uiBatches;
    // The same in two passes of a camera only when their UI batches are the same, so a back end can keep what it
    // uploaded of them; 0 when not known.
    std::uint64_t uiBatchesRevision = 0;
};

// Everything drawn by one submission: a frame's cameras by depth, or one camera rendered on demand.
struct DrawList {
    std::vector<CameraPass> passes;
    // The frame is complete and may be shown; false for on-demand renders within a frame.
    bool endOfFrame = false;
};

} // namespace engine
