/*
 * Checks and stores mesh data, and turns it into a Bullet shape on request. SetMesh is the one way
 * in for geometry: SetSharedMesh and Deserialize both end there, so what CreateShape reads has
 * passed its checks. CreateShape scales the vertices into flat floats, then builds either a convex
 * hull or a triangle mesh from them.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/physics/ShapeLimits.h"
#include "engine/physics/TriangleMeshShape.h"
#include "engine/render/MeshReference.h"

#include <LinearMath/btConvexHullComputer.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// The scale is multiplied into the points, x, y, z in a row, so the shape built from them needs no
// scaling of its own.
std::vector<float> ScaledCoordinates(const std::vector<Vector3>& vertices, const Vector3& scale) {
    std::vector<float> coords;
    coords.reserve(vertices.size() * 3);
    for (const Vector3& v : vertices) {
        coords.insert(coords.end(), {v.x * scale.x, v.y * scale.y, v.z * scale.z});
    }
    return coords;
}

// The hull is shrunk by the margin Bullet adds back around it, so the hull keeps its size; a hull too flat to
// shrink keeps its points and a hair-thin margin.
std::unique_ptr<btCollisionShape> ConvexHull(const std::vector<float>& coords) {
    const int count = static_cast<int>(coords.size() / 3);
    btConvexHullComputer computer;
    // The last argument caps the shrinking at a quarter of the distance from the hull's centre to
    // its nearest face, so a thin hull may shrink by less than DefaultMargin. The result is the
    // amount really used, negative on failure, and must be the margin set below.
    const float shrunk = computer.compute(coords.data(), 3 * sizeof(float), count, ShapeLimits::DefaultMargin, 0.25f);
    auto hull = std::make_unique<btConvexHullShape>();
    if (shrunk >= 0.0f && computer.vertices.size() >= 4) {
        for (int i = 0; i < computer.vertices.size(); ++i) {
            hull->addPoint(computer.vertices[i], false);
        }
        hull->setMargin(shrunk);
    } else {
        for (int i = 0; i < count; ++i) {
            hull->addPoint(btVector3(coords[3 * i], coords[3 * i + 1], coords[3 * i + 2]), false);
        }
        hull->setMargin(ShapeLimits::MinLength);
    }
    // The points were added with false, which puts off the box, so it has to be worked out here
    // once.
    hull->recalcLocalAabb();
    return hull;
}

} // namespace

bool MeshCollider::SetMesh(std::vector<Vector3> newVertices, std::vector<int> newTriangles) {
    const bool finite =
        std::all_of(newVertices.begin(), newVertices.end(), [](const Vector3& v) { return v.IsFinite(); });
    const bool indicesFit = std::all_of(newTriangles.begin(), newTriangles.end(), [&](int index) {
        return index >= 0 && static_cast<std::size_t>(index) < newVertices.size();
    });
    // Two empty lists pass all three checks, which is how SetSharedMesh(nullptr) clears the mesh.
    if (!finite || !indicesFit || newTriangles.size() % 3 != 0) {
        Log::Error("MeshCollider: {} vertices and {} indices are not a usable mesh; mesh kept", newVertices.size(),
                   newTriangles.size());
        return false;
    }
    vertices = std::move(newVertices);
    triangles = std::move(newTriangles);
    ShapeChanged();
    return true;
}

bool MeshCollider::SetSharedMesh(const Mesh* mesh) {
    return mesh ? SetMesh(mesh->Vertices(), mesh->Triangles()) : SetMesh({}, {});
}

void MeshCollider::Deserialize(const Json& data) {
    Collider::Deserialize(data);
    convex = JsonValue(data, "convex", convex);
    MeshReference mesh;
    mesh.Deserialize(data, "MeshCollider");
    // Data that yields no mesh leaves the present geometry in place.
    if (mesh.Shared()) {
        SetSharedMesh(mesh.Shared());
    }
}

std::unique_ptr<btCollisionShape> MeshCollider::CreateShape(const Vector3& scale, bool forBody) const {
    if (triangles.empty()) {
        return nullptr;
    }
    std::vector<float> coords = ScaledCoordinates(vertices, scale);
    if (convex || forBody) {
        return ConvexHull(coords);
    }
    return std::make_unique<bullet::TriangleMeshShape>(std::move(coords), triangles);
}

} // namespace engine
