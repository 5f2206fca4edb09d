/*
 * Turns wheel contacts into a strip of quads in world space. AddMark stores a point and, when it
 * continues a chain, has AddSegment write a quad into the arrays and raise segmentsUpdated;
 * OnLateUpdate then fades the oldest quads and uploads the arrays once, however many were added.
 * The mark and segment counts keep growing, and the modulo of the ring size gives the slot, so age
 * can be told from the count. Build has to run before marks are accepted.
 */
#include "presentation/car/SkidmarkRenderer.h"

#include "cars/race/RoadSurface.h"
#include "engine/core/Json.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/MathFunctions.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Resources.h"
#include "foundation/constants/ShaderVars.h"
#include "presentation/car/ColorsEqual.h"

#include <algorithm>
#include <cmath>

namespace Module::Cars {

namespace {

// The floor keeps the ring sizes above zero whatever the data says, since slots are taken modulo
// those sizes.
constexpr int FewestMarks = 10;

// Sets the left and right corner of one quad edge, which lie side by side in the array.
void SetAlpha(std::vector<engine::Color>& colors, int first, float alpha) {
    colors[static_cast<std::size_t>(first)].a = alpha;
    colors[static_cast<std::size_t>(first) + 1].a = alpha;
}

} // namespace

// Raises x to log(bias) / log(0.5), the factor -1.4427 being 1 / log(0.5), so that x = 0.5 yields
// the bias itself. A bias of 0.25 gives exponent 2, and 0.5 becomes 0.25. The logarithm is taken
// again only when the bias changes.
float SkidmarkRenderer::BiasWithContext(float x, float bias, BiasLerpContext& context) {
    if (x <= 0.0f) {
        return 0.0f;
    }
    if (x >= 1.0f) {
        return 1.0f;
    }
    if (bias == context.lastBias) {
        return std::pow(x, context.lastExponent);
    }
    if (bias <= 0.0f) {
        return 0.0f;
    }
    if (bias >= 1.0f) {
        return 1.0f;
    }
    if (bias == 0.5f) {
        return x;
    }
    context.lastBias = bias;
    context.lastExponent = std::log(bias) * -1.4427f;
    return std::pow(x, context.lastExponent);
}

// A bias above 0.5 uses the mirrored curve: with 0.75, an x of 0.5 gives 1 - 0.25 = 0.75. The sign
// of x is carried over to the result.
float SkidmarkRenderer::BiasedLerp(float x, float bias, BiasLerpContext& context) {
    const float a = std::abs(x);
    const float r =
        bias <= 0.5f ? BiasWithContext(a, bias, context) : 1.0f - BiasWithContext(1.0f - a, 1.0f - bias, context);
    return x < 0.0f ? -r : r;
}

void SkidmarkRenderer::OnCreate() {
    PlayerLoopMono::OnCreate();
    instance = this;
}

void SkidmarkRenderer::OnDestroy() {
    PlayerLoopMono::OnDestroy();
    // Another renderer may have registered itself since, and must not be unregistered by this
    // one's end.
    if (instance.Get() == this) {
        instance = nullptr;
    }
}

void SkidmarkRenderer::OnEnable() {
    PlayerLoopMono::OnEnable();
    Build();
}

// The array size is zero until the first Build, so this also tells whether the rings and the mesh
// exist.
bool SkidmarkRenderer::Live() const {
    return IsActiveAndEnabled() && markArraySize > 0;
}

void SkidmarkRenderer::Build() {
    // The vertices are world positions, so a moved or turned object would shift every mark.
    GetTransform().SetPositionAndRotation(engine::Vector3::Zero(), engine::Quaternion::Identity());
    engine::SceneObject& object = GetSceneObject();
    engine::MeshFilter* filter = object.GetComponent<engine::MeshFilter>();
    if (!filter) {
        filter = &object.AddComponent<engine::MeshFilter>();
    }
    if (!object.GetComponent<engine::MeshRenderer>()) {
        object.AddComponent<engine::MeshRenderer>().SetSharedMaterial(material.Get());
    }
    maxMarks = std::max(maxMarks, FewestMarks);
    // A quad needs two points, and a chain of two yields just one quad, so the point ring gets
    // twice the quad ring's slots.
    markArraySize = 2 * maxMarks;
    markPoints.assign(static_cast<std::size_t>(markArraySize), MarkPoint{});
    markCount = 0;
    const auto corners = static_cast<std::size_t>(4 * maxMarks);
    vertices.assign(corners, engine::Vector3::Zero());
    normals.assign(corners, engine::Vector3::Zero());
    tangents.assign(corners, engine::Vector4());
    // Only alpha is written later; the marks' colour comes from the material.
    colors.assign(corners, engine::Color(0.0f, 0.0f, 0.0f, 0.0f));
    uvs.assign(corners, engine::Vector2());
    triangles.assign(static_cast<std::size_t>(6 * maxMarks), 0);
    values.assign(static_cast<std::size_t>(maxMarks), engine::Vector2());
    segmentsUpdated = false;
    segmentCount = 0;
    segmentArraySize = maxMarks;
    const float t = textureOffsetY;
    // Texture coordinates and triangles depend on the slot alone, so they are filled and uploaded
    // here once. Slot 1 uses corners 4 to 7 and the triangles 4, 6, 5 and 6, 7, 5.
    for (int s = 0; s < maxMarks; ++s) {
        const auto v = static_cast<std::size_t>(4 * s);
        uvs[v] = {0.0f, t};
        uvs[v + 1] = {1.0f, t};
        uvs[v + 2] = {0.0f, 1.0f - t};
        uvs[v + 3] = {1.0f, 1.0f - t};
        const int first = 4 * s;
        const std::size_t i = static_cast<std::size_t>(6 * s);
        const int quad[6] = {first, first + 2, first + 1, first + 2, first + 3, first + 1};
        std::copy(std::begin(quad), std::end(quad), triangles.begin() + static_cast<std::ptrdiff_t>(i));
    }
    mesh = std::make_unique<engine::Mesh>();
    mesh->MarkDynamic();
    mesh->SetVertices(vertices);
    mesh->SetNormals(normals);
    mesh->SetTangents(tangents);
    mesh->SetColors(colors);
    mesh->SetUv(uvs);
    mesh->SetTriangles(triangles);
    mesh->RecalculateBounds();
    // The assignment above frees the mesh of an earlier Build, so the filter must be given the new
    // one. The renderer keeps ownership.
    filter->SetSharedMesh(mesh.get());
}

// Returns the index the caller passes back as lastIndex to continue its chain. A result of -1
// means no mark, and passing it on starts a new chain.
int SkidmarkRenderer::AddMark(const engine::Vector3& pos, const engine::Vector3& normal, float pressureRatio,
                              float skidRatio, float width, int lastIndex) {
    // A broken contact would poison the mesh's bounds; it makes no mark.
    if (!Live() || !pos.IsFinite() || !normal.IsFinite() || !std::isfinite(width)) {
        return -1;
    }
    // A boost of 0 gives a bias of 0.5, which leaves the pressure unchanged; a boost of 0.5 gives
    // 0.75 and lifts light pressure.
    float intensity = BiasedLerp(pressureRatio, 0.5f + 0.5f * pressureBoost, biasContext);
    if (runOnSkid) {
        intensity *= skidRatio;
    }
    // Written as a negation so that a NaN intensity is refused along with zero and negative ones.
    if (!(intensity > 0.0f)) {
        return -1;
    }
    intensity = std::min(intensity, 1.0f);
    const engine::Vector3 lifted = pos + normal * groundOffset;
    MarkPoint* previous = lastIndex >= 0 ? &markPoints[static_cast<std::size_t>(lastIndex % markArraySize)] : nullptr;
    // Too short a step adds nothing and hands back the same index, so the distance keeps growing
    // from the old point until it suffices.
    if (previous && engine::Vector3::Distance(lifted, previous->pos) < minDistance) {
        return lastIndex;
    }
    MarkPoint& point = markPoints[static_cast<std::size_t>(markCount % markArraySize)];
    point.pos = lifted;
    point.normal = normal;
    point.intensity = intensity;
    point.lastIndex = lastIndex;
    // The previous point must still be in the ring. With 2048 slots and a count of 3000, index 952
    // shares the slot just overwritten, so only indices above 952 may be joined.
    if (previous && lastIndex > markCount - markArraySize) {
        const engine::Vector3 dir = lifted - previous->pos;
        engine::Vector3 side = engine::Vector3::Cross(dir, normal);
        // A step almost parallel to the normal has no usable side direction; a zero side makes a
        // quad edge without width instead of dividing by a tiny length.
        side = side.Magnitude() > 1e-5f ? side.Normalized() : engine::Vector3::Zero();
        const engine::Vector3 half = side * (width * 0.5f);
        point.tangent = engine::Vector4(side, 1.0f);
        point.posl = lifted + half;
        point.posr = lifted - half;
        // A chain's first point had no direction when it was stored, so it borrows the side and
        // width of the second before their quad is written.
        if (previous->lastIndex < 0) {
            previous->tangent = point.tangent;
            previous->posl = previous->pos + half;
            previous->posr = previous->pos - half;
        }
        AddSegment(*previous, point);
    }
    return markCount++;
}

void SkidmarkRenderer::AddSegment(const MarkPoint& first, const MarkPoint& second) {
    const int slot = segmentCount % segmentArraySize;
    const auto v = static_cast<std::size_t>(4 * slot);
    vertices[v] = first.posl;
    vertices[v + 1] = first.posr;
    vertices[v + 2] = second.posl;
    vertices[v + 3] = second.posr;
    normals[v] = normals[v + 1] = first.normal;
    normals[v + 2] = normals[v + 3] = second.normal;
    tangents[v] = tangents[v + 1] = first.tangent;
    tangents[v + 2] = tangents[v + 3] = second.tangent;
    SetAlpha(colors, 4 * slot, first.intensity);
    SetAlpha(colors, 4 * slot + 2, second.intensity);
    // The unfaded intensities are kept apart because Fade overwrites the alphas and must start
    // from the original values each time.
    values[static_cast<std::size_t>(slot)] = {first.intensity, second.intensity};
    if (segmentCount == 0) {
        // Quads not written yet collapse onto the first mark rather than reach for the world origin.
        std::fill(vertices.begin() + 4, vertices.end(), vertices[0]);
    }
    ++segmentCount;
    segmentsUpdated = true;
}

// Scales down the quads that will be overwritten soonest. With 1024 slots and a range of 0.5, 512
// quads can fade. At 1500 segments the loop starts at slot 476, the oldest, with a share of 0. At
// 600 the ring isn't full, so it starts at slot 0 with 424 / 512, about 0.83, and up to 512
// nothing fades.
void SkidmarkRenderer::Fade() {
    const int fading = static_cast<int>(fadeOutRange * static_cast<float>(segmentArraySize));
    // Also keeps the divisions by the number of fading quads away from zero.
    if (fading < 1) {
        return;
    }
    const int overflow = segmentCount - segmentArraySize;
    const float n = static_cast<float>(fading);
    for (int i = std::max(0, -overflow), k = std::max(overflow, 0); i < fading; ++i, ++k) {
        const int slot = k % segmentArraySize;
        const engine::Vector2 value = values[static_cast<std::size_t>(slot)];
        const float share = static_cast<float>(i) / n;
        SetAlpha(colors, 4 * slot, share * value.x);
        SetAlpha(colors, 4 * slot + 2, 1.0f / n + share * value.y);
    }
}

void SkidmarkRenderer::OnLateUpdate() {
    if (!segmentsUpdated || !mesh) {
        return;
    }
    segmentsUpdated = false;
    Fade();
    mesh->MarkDynamic();
    mesh->SetVertices(vertices);
    mesh->SetNormals(normals);
    mesh->SetTangents(tangents);
    mesh->SetColors(colors);
    mesh->RecalculateBounds();
}

// A surface without skid marks leaves both the colour and the skid rule as the last one set them.
// The colour belongs to the material, not to single quads, so a change isn't limited to new marks.
void SkidmarkRenderer::ChangeRoad(const RoadSurface& surface) {
    if (!surface.skidmarksEnabled) {
        return;
    }
    if (material && !ColorsEqual(material->GetColor(Core::ShaderVars::_EmisColor()), surface.skidmarkColor)) {
        material->SetColor(Core::ShaderVars::_EmisColor(), surface.skidmarkColor);
    }
    runOnSkid = surface.skidmarkRunOnSkid;
}

void SkidmarkRenderer::Clear() {
    if (!Live()) {
        return;
    }
    markCount = 0;
    segmentCount = 0;
    // With all corners in one place the old quads have no area and vanish at once; the flag lets
    // the next late update send the other arrays.
    std::fill(vertices.begin(), vertices.end(), engine::Vector3::Zero());
    mesh->SetVertices(vertices);
    segmentsUpdated = true;
}

void SkidmarkRenderer::Deserialize(const engine::Json& data) {
    PlayerLoopMono::Deserialize(data);
    runOnSkid = engine::JsonValue(data, "runOnSkid", runOnSkid);
    pressureBoost = engine::JsonValue(data, "pressureBoost", pressureBoost);
    // The arrays are sized in Build, so a new value counts from the next time the renderer is
    // enabled.
    maxMarks = engine::JsonValue(data, "maxMarks", maxMarks);
    minDistance = engine::JsonValue(data, "minDistance", minDistance);
    groundOffset = engine::JsonValue(data, "groundOffset", groundOffset);
    textureOffsetY = engine::JsonValue(data, "textureOffsetY", textureOffsetY);
    fadeOutRange = engine::JsonValue(data, "fadeOutRange", fadeOutRange);
    const std::string materialName = engine::JsonValue<std::string>(data, "material", "");
    if (!materialName.empty()) {
        material = engine::Resources::Load<engine::Material>(materialName);
    }
}

} // namespace Module::Cars
