/*
 * Turns scenery kinds into scene objects under one parent. BuildKind sorts a kind's items into
 * ground squares once, then makes one merged mesh object for each part and occupied square, and
 * finally adds boxes for the solid items. Vertices are baked in the parent's space, so the mesh
 * objects need no transform of their own, while collider objects carry their item's position and
 * turn. Both take the turn from TurnOf, which keeps boxes aligned with the drawn props.
 */
#include "cars/track/SceneryBatches.h"

#include "cars/track/TrackAssets.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

#include <cmath>
#include <map>
#include <set>
#include <utility>

namespace Module::Cars {

using engine::Matrix4x4;
using engine::Quaternion;
using engine::SceneObject;
using engine::Vector3;

namespace {

using Square = std::pair<int, int>;

Square SquareOf(const Vector3& position) {
    // Floor rather than a plain cast, which rounds towards zero: x = -10 belongs to square -1, and
    // a cast would put it in square 0 along with x = 10.
    return {static_cast<int>(std::floor(position.x / SceneryBatches::SquareSize)),
            static_cast<int>(std::floor(position.z / SceneryBatches::SquareSize))};
}

int LayerNamed(const std::string& name) {
    if (name.empty()) {
        // An entry without a layer name is legitimate, so it gets the default layer with no
        // warning.
        return 0;
    }
    const int layer = engine::LayerMask::NameToLayer(name);
    if (layer < 0) {
        // Static, so a name is reported once for the whole run, however many kinds or later builds
        // use it.
        static std::set<std::string, std::less<>> reported;
        if (reported.insert(name).second) {
            engine::Log::Warning("Scenery names an unknown layer '{}'; drawn on the default layer", name);
        }
        return 0;
    }
    return layer;
}

Quaternion TurnOf(const SceneryKind::Item& item) {
    return Quaternion::Euler(0.0f, item.yaw, 0.0f);
}

// The part's mesh put down at each item, as one mesh.
void Merge(const engine::Mesh& part, std::span<const SceneryKind::Item* const> items, engine::Mesh& out) {
    const auto& vertices = part.Vertices();
    const auto& normals = part.Normals();
    const auto& uv = part.Uv();
    const auto& colors = part.Colors();
    std::vector<Vector3> mergedVertices, mergedNormals;
    std::vector<engine::Vector2> mergedUv;
    std::vector<engine::Color> mergedColors;
    std::vector<int> mergedTriangles;
    mergedVertices.reserve(vertices.size() * items.size());
    for (const SceneryKind::Item* item : items) {
        const Quaternion turn = TurnOf(*item);
        const Matrix4x4 place = Matrix4x4::TRS(item->position, turn, Vector3::One() * item->scale);
        // The part's indices count from its own first vertex, so each copy is shifted by the
        // vertices already merged: with a 24-vertex part, index 5 of the second item becomes 29.
        const int base = static_cast<int>(mergedVertices.size());
        for (std::size_t i = 0; i < vertices.size(); ++i) {
            mergedVertices.push_back(place.MultiplyPoint3x4(vertices[i]));
            // Only the turn is applied: even scaling doesn't change a normal's direction, and
            // using the full matrix would add the position and spoil its length. Parts lacking
            // normals, texture coordinates or colours get defaults, so the merged arrays stay the
            // same length as the vertices.
            mergedNormals.push_back(i < normals.size() ? turn * normals[i] : Vector3::Up());
            mergedUv.push_back(i < uv.size() ? uv[i] : engine::Vector2(0.0f, 0.0f));
            mergedColors.push_back(i < colors.size() ? colors[i] : engine::Color::White());
        }
        for (int index : part.Triangles()) {
            mergedTriangles.push_back(base + index);
        }
    }
    out.SetVertices(std::move(mergedVertices));
    out.SetNormals(std::move(mergedNormals));
    out.SetUv(std::move(mergedUv));
    out.SetColors(std::move(mergedColors));
    out.SetTriangles(std::move(mergedTriangles));
}

SceneObject& ChildOf(SceneObject& parent, const std::string& name) {
    SceneObject& object = SceneObject::Create(name, parent.GetScene());
    // The child keeps its local transform, so it starts at the parent's origin and item positions
    // can be used as local ones.
    object.GetTransform().SetParent(&parent.GetTransform(), false);
    return object;
}

void BuildColliders(const SceneryKind& kind, SceneObject& parent) {
    // Reads kind.solid unchecked; BuildKind calls this only when it is set.
    const int layer = LayerNamed(kind.solid->layer);
    SceneObject* holder = nullptr;
    for (const SceneryKind::Item& item : kind.items) {
        if (!item.solid) {
            continue;
        }
        // Made at the first solid item, so a kind with none adds no empty holder.
        if (!holder) {
            holder = &ChildOf(parent, kind.name + "Colliders");
        }
        SceneObject& object = ChildOf(*holder, kind.name);
        object.SetLayer(layer);
        object.GetTransform().SetLocalPosition(item.position);
        object.GetTransform().SetLocalRotation(TurnOf(item));
        auto& box = object.AddComponent<engine::BoxCollider>();
        // The scale goes into the box, not the transform. The centre is then lifted by half the
        // height to rest the box on the item: a height of 2 at scale 1.5 gives 3, centred at 1.5.
        const Vector3 size = kind.solid->size * item.scale;
        box.SetSize(size);
        box.SetCenter({0.0f, size.y * 0.5f, 0.0f});
    }
}

void BuildKind(const SceneryKind& kind, SceneObject& parent) {
    const int layer = LayerNamed(kind.layer);
    // Grouped once and shared by all the parts. The pointers refer into kind.items, which must not
    // change while the map is in use.
    std::map<Square, std::vector<const SceneryKind::Item*>> squares;
    for (const SceneryKind::Item& item : kind.items) {
        squares[SquareOf(item.position)].push_back(&item);
    }
    for (std::size_t p = 0; p < kind.parts.size(); ++p) {
        const engine::Mesh* part = TrackMesh(kind.parts[p].mesh);
        if (!part) {
            continue;
        }
        engine::Material* material = TrackMaterial(kind.parts[p].material);
        int index = 0;
        for (const auto& [square, items] : squares) {
            // Kind, part and square number, such as "Conifer_0_2" for the third square of the
            // first part. A skipped part still uses up its number.
            const std::string name = kind.name + "_" + std::to_string(p) + "_" + std::to_string(index++);
            SceneObject& object = ChildOf(parent, name);
            object.SetLayer(layer);
            engine::Mesh& mesh = *object.AddComponent<engine::MeshFilter>().GetMesh();
            mesh.SetName(name);
            Merge(*part, items, mesh);
            auto& renderer = object.AddComponent<engine::MeshRenderer>();
            renderer.SetSharedMaterial(material);
            renderer.SetCastShadows(true);
        }
    }
    if (kind.solid) {
        BuildColliders(kind, parent);
    }
}

} // namespace

void SceneryBatches::Build(std::span<const SceneryKind> kinds, SceneObject& parent) {
    for (const SceneryKind& kind : kinds) {
        BuildKind(kind, parent);
    }
}

} // namespace Module::Cars
