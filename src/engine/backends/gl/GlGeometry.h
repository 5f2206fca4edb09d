#pragma once

#include "engine/backends/gl/GeometryArrays.h"

#include <epoxy/gl.h>

namespace engine::gl {

// Triangles in vertex and index buffers on the GPU.
class GlGeometry {
public:
    GlGeometry();
    GlGeometry(const GlGeometry&) = delete;
    GlGeometry& operator=(const GlGeometry&) = delete;
    ~GlGeometry();

    // Replaces the buffers' contents; `dynamic` hints that they change often.
    void Upload(const GeometryView& geometry, bool dynamic);
    void Draw() const;
    int IndexCount() const { return indexCount; }

private:
    GLuint vertexArray = 0;
    // Positions, normals, texture coordinates, colours, indices.
    GLuint buffers[5] = {};
    int indexCount = 0;
    // Attributes without an array read a constant, which is context state rather than the vertex array's, so it is
    // set again at each draw.
    bool hasArray[4] = {};
};

} // namespace engine::gl
