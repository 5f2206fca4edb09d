#pragma once

#include "engine/physics/Collider.h"

#include <vector>

namespace engine {

class Mesh;

// A collider from mesh data: a triangle mesh, or its convex hull when convex is set. Triangle meshes are for static
// scenery (one-sided: queries hit a triangle only from the side it is seen clockwise from); on a body the collider
// always uses its convex hull. Data: {"convex": false, "mesh": "<mesh asset>" or inline mesh data}.
class MeshCollider : public Collider {
public:
    ColliderKind Kind() const override { return ColliderKind::Mesh; }

    bool Convex() const { return convex; }
    void SetConvex(bool value) { SetShapeField(convex, value); }
    const std::vector<Vector3>& Vertices() const { return vertices; }
    const std::vector<int>& Triangles() const { return triangles; }
    // Copies the data. Refused (false, logged) unless the index count is a multiple of 3, every index names a vertex
    // and every vertex is finite.
    bool SetMesh(std::vector<Vector3> newVertices, std::vector<int> newTriangles);
    // Copies the mesh's data as it is now (later edits to the mesh need another call); null clears.
    bool SetSharedMesh(const Mesh* mesh);

    void Deserialize(const Json& data) override;

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale, bool forBody) const override;

private:
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    bool convex = false;
};

} // namespace engine
