#pragma once

#include "engine/math/Bounds.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/resources/Asset.h"

#include <vector>

namespace engine {

// Vertex data in the mesh's local space; triangles are index triples, clockwise seen from the front.
// Data ("<name>.json"): {"vertices": [[x, y, z]...], "normals": [...], "uv": [[u, v]...], "triangles": [i...],
// "dynamic": false}.
class Mesh : public Asset {
public:
    Mesh() = default;
    // A copy of the data with its own identity, as an object takes for its own mesh instance.
    explicit Mesh(const Mesh& source);
    Mesh& operator=(const Mesh&) = delete;

    const std::vector<Vector3>& Vertices() const { return vertices; }
    // Refused (false, logged) when the triangles would point past the new vertices.
    bool SetVertices(std::vector<Vector3> values);
    int VertexCount() const { return static_cast<int>(vertices.size()); }
    const std::vector<Vector3>& Normals() const { return normals; }
    void SetNormals(std::vector<Vector3> values) { normals = std::move(values); }
    const std::vector<Vector2>& Uv() const { return uv; }
    void SetUv(std::vector<Vector2> values) { uv = std::move(values); }
    const std::vector<int>& Triangles() const { return triangles; }
    // Refused (false, logged) unless the count is a multiple of 3 and every index names a vertex. Recalculates the
    // bounds.
    bool SetTriangles(std::vector<int> values);
    void Clear();

    // A hint for the drawing back end that the vertices change often (snapped shadows).
    void MarkDynamic() { dynamic = true; }
    bool IsDynamic() const { return dynamic; }

    const Bounds& GetBounds() const { return bounds; }
    void SetBounds(const Bounds& value) { bounds = value; }
    // The box around the vertices (empty at the origin without any).
    void RecalculateBounds();

    bool Deserialize(const Json& data) override;

private:
    bool IndicesFit(const std::vector<int>& indices, std::size_t vertexCount) const;

    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    std::vector<int> triangles;
    Bounds bounds;
    bool dynamic = false;
};

} // namespace engine
