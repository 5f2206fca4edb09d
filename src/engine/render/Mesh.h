#pragma once

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/render/Revision.h"
#include "engine/resources/Asset.h"

#include <functional>
#include <vector>

namespace engine {

// Vertex data in the mesh's local space; triangles are index triples, clockwise seen from the front.
// Data ("<name>.json"): {"vertices": [[x, y, z]...], "normals": [...], "uv": [[u, v]...], "colors": [[r, g, b, a]...],
// "triangles": [i...], "dynamic": false}.
class Mesh : public Asset {
public:
    Mesh() = default;
    // A copy of the data with its own identity, as an object takes for its own mesh instance.
    explicit Mesh(const Mesh& source);
    Mesh& operator=(const Mesh&) = delete;

    const std::vector<Vector3>& Vertices() const {
        PayOwedVertices();
        return vertices;
    }
    // Refused (false, logged) when the triangles would point past the new vertices.
    bool SetVertices(std::vector<Vector3> values);
    int VertexCount() const { return static_cast<int>(Vertices().size()); }
    // Vertices worked out only once something reads them or the revision (a back end drawing the mesh, a collider
    // taking its shape): for work that only drawing shows, such as a shadow snapped while no camera draws it. The
    // producer sets the vertices; vertices set first, or owed anew, replace it unrun; null owes nothing.
    void OweVertices(std::function<void()> producer) { owedVertices = std::move(producer); }
    const std::vector<Vector3>& Normals() const { return normals; }
    void SetNormals(std::vector<Vector3> values);
    // Direction of increasing u in xyz, the bitangent's sign in w.
    const std::vector<Vector4>& Tangents() const { return tangents; }
    void SetTangents(std::vector<Vector4> values);
    const std::vector<Color>& Colors() const { return colors; }
    void SetColors(std::vector<Color> values);
    const std::vector<Vector2>& Uv() const { return uv; }
    void SetUv(std::vector<Vector2> values);
    const std::vector<int>& Triangles() const { return triangles; }
    // Refused (false, logged) unless the count is a multiple of 3 and every index names a vertex. Recalculates the
    // bounds.
    bool SetTriangles(std::vector<int> values);
    void Clear();

    // A hint for the drawing back end that the vertices change often (snapped shadows).
    void MarkDynamic() { dynamic = true; }
    bool IsDynamic() const { return dynamic; }

    // Goes up with every change of the vertex data, so a back end uploads a mesh again only when it changed.
    std::uint64_t GetRevision() const {
        PayOwedVertices();
        return revision.Value();
    }

    const Bounds& GetBounds() const { return bounds; }
    void SetBounds(const Bounds& value) { bounds = value; }
    // The box around the vertices (empty at the origin without any).
    void RecalculateBounds();

    bool Deserialize(const Json& data) override;

private:
    bool IndicesFit(const std::vector<int>& indices, std::size_t vertexCount) const;
    void PayOwedVertices() const {
        if (owedVertices) {
            std::function<void()> producer = std::move(owedVertices);
            owedVertices = nullptr;
            producer();
        }
    }

    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector4> tangents;
    std::vector<Color> colors;
    std::vector<Vector2> uv;
    std::vector<int> triangles;
    Bounds bounds;
    bool dynamic = false;
    Revision revision;
    mutable std::function<void()> owedVertices;
};

} // namespace engine
