/*
 * Holds mesh geometry and keeps the rule that each triangle index names an existing vertex.
 * SetVertices and SetTriangles both check it and leave the mesh as it was when it would break.
 * Changes bump the revision, and Deserialize clears the mesh before filling it in an order that
 * lets SetTriangles do the final check.
 */
#include "engine/render/Mesh.h"

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/render/JsonVectors.h"

#include <algorithm>

namespace engine {

Mesh::Mesh(const Mesh& source)
    : vertices(source.Vertices()), normals(source.normals), tangents(source.tangents), colors(source.colors),
      uv(source.uv), triangles(source.triangles), bounds(source.bounds), dynamic(source.dynamic) {
    SetName(source.Name());
}

// With 4 vertices, indices 0 to 3 fit while -1 and 4 do not. An empty list fits any count.
bool Mesh::IndicesFit(const std::vector<int>& indices, std::size_t vertexCount) const {
    return std::all_of(indices.begin(), indices.end(),
                       [&](int index) { return index >= 0 && static_cast<std::size_t>(index) < vertexCount; });
}

// Checked against the current triangles, so to shrink a mesh, set the smaller triangle list first
// or call Clear. The bounds are not updated here; SetTriangles or RecalculateBounds does that.
bool Mesh::SetVertices(std::vector<Vector3> values) {
    if (!IndicesFit(triangles, values.size())) {
        Log::Error("Mesh '{}': {} vertices are too few for its triangles; vertices kept", Name(), values.size());
        return false;
    }
    vertices = std::move(values);
    owedVertices = nullptr;
    revision.Bump();
    return true;
}

void Mesh::SetNormals(std::vector<Vector3> values) {
    normals = std::move(values);
    revision.Bump();
}

void Mesh::SetTangents(std::vector<Vector4> values) {
    tangents = std::move(values);
    revision.Bump();
}

void Mesh::SetColors(std::vector<Color> values) {
    colors = std::move(values);
    revision.Bump();
}

void Mesh::SetUv(std::vector<Vector2> values) {
    uv = std::move(values);
    revision.Bump();
}

bool Mesh::SetTriangles(std::vector<int> values) {
    // Seven indices fail on the remainder; an empty list passes and removes the triangles.
    if (values.size() % 3 != 0 || !IndicesFit(values, Vertices().size())) {
        Log::Error("Mesh '{}': {} triangle indices do not form triangles of its {} vertices; triangles kept", Name(),
                   values.size(), vertices.size());
        return false;
    }
    triangles = std::move(values);
    revision.Bump();
    RecalculateBounds();
    return true;
}

void Mesh::Clear() {
    vertices.clear();
    owedVertices = nullptr;
    normals.clear();
    tangents.clear();
    colors.clear();
    uv.clear();
    triangles.clear();
    bounds = Bounds();
    revision.Bump();
}

void Mesh::RecalculateBounds() {
    // Must come before the vertices field is read directly below.
    PayOwedVertices();
    if (vertices.empty()) {
        bounds = Bounds();
        return;
    }
    // Starting from a real vertex keeps the origin out of the box: (1, 0, 0) and (3, 2, 0) give
    // exactly those corners.
    Vector3 min = vertices.front();
    Vector3 max = vertices.front();
    for (const Vector3& vertex : vertices) {
        min = Vector3::Min(min, vertex);
        max = Vector3::Max(max, vertex);
    }
    bounds.SetMinMax(min, max);
}

bool Mesh::Deserialize(const Json& data) {
    if (!data.is_object()) {
        return false;
    }
    // Clearing first means malformed data leaves an empty mesh, not the old one.
    Clear();
    auto readVertices = ReadVector3List(data, "vertices");
    auto readTriangles = ReadIntList(data, "triangles");
    if ((data.contains("vertices") && !readVertices) || (data.contains("triangles") && !readTriangles)) {
        Log::Error("Mesh '{}': malformed vertices or triangles", Name());
        return false;
    }
    vertices = readVertices.value_or(std::vector<Vector3>{});
    // Malformed normals, uv or colours just become empty and do not fail the load.
    normals = ReadVector3List(data, "normals").value_or(std::vector<Vector3>{});
    uv = ReadVector2List(data, "uv").value_or(std::vector<Vector2>{});
    colors = ReadColorList(data, "colors").value_or(std::vector<Color>{});
    dynamic = JsonValue(data, "dynamic", false);
    RecalculateBounds();
    // Comes last because the indices are checked against the vertices assigned above.
    return SetTriangles(readTriangles.value_or(std::vector<int>{}));
}

} // namespace engine
