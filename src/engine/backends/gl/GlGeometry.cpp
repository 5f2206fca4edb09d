/*
 * Moves triangle data from CPU arrays into one vertex array object backed by five buffers, and
 * draws it as indexed triangles. Upload fills the buffers and records which attributes really have
 * an array; Draw reads that record to supply constants for the rest. An upload may be repeated at
 * any time and replaces what was there. Both need a current OpenGL context.
 */
#include "engine/backends/gl/GlGeometry.h"

namespace engine::gl {

namespace {

// The values are the attribute locations of the vertex shaders and also the indices into hasArray
// and Constants, so all three must change together.
enum Attribute : GLuint { Position = 0, Normal = 1, Uv = 2, Colour = 3 };

// One row per Attribute value, in the same order. The position row is there only to keep the
// indexing straight, because Draw stops before using it when there are no vertices.
constexpr float Constants[4][4] = {
    {0.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}};

// True when the attribute reads from the array.
template <typename Value>
bool Attach(GLuint buffer, Attribute attribute, int components, std::span<const Value> values, std::size_t vertexCount,
            GLenum usage) {
    if (values.size() != vertexCount || vertexCount == 0) {
        glDisableVertexAttribArray(attribute);
        return false;
    }
    // glVertexAttribPointer records the buffer bound at the time of the call, so the bind must
    // come first.
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(values.size_bytes()), values.data(), usage);
    glEnableVertexAttribArray(attribute);
    glVertexAttribPointer(attribute, components, GL_FLOAT, GL_FALSE, sizeof(Value), nullptr);
    return true;
}

} // namespace

GlGeometry::GlGeometry() {
    glGenVertexArrays(1, &vertexArray);
    glGenBuffers(5, buffers);
}

GlGeometry::~GlGeometry() {
    glDeleteBuffers(5, buffers);
    glDeleteVertexArrays(1, &vertexArray);
}

void GlGeometry::Upload(const GeometryView& geometry, bool dynamic) {
    const GLenum usage = dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
    const std::size_t count = geometry.positions.size();
    glBindVertexArray(vertexArray);
    hasArray[Position] = Attach(buffers[0], Position, 3, geometry.positions, count, usage);
    hasArray[Normal] = Attach(buffers[1], Normal, 3, geometry.normals, count, usage);
    hasArray[Uv] = Attach(buffers[2], Uv, 2, geometry.uv, count, usage);
    hasArray[Colour] = Attach(buffers[3], Colour, 4, geometry.colors, count, usage);
    // The index buffer binding is stored in the vertex array, so this has to happen before it is
    // unbound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[4]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(geometry.indices.size_bytes()),
                 geometry.indices.data(), usage);
    // Indices without vertices would point at nothing, so the count becomes zero and Draw skips
    // the geometry.
    indexCount = count == 0 ? 0 : static_cast<int>(geometry.indices.size());
    glBindVertexArray(0);
}

void GlGeometry::Draw() const {
    if (indexCount == 0) {
        return;
    }
    for (GLuint attribute = 0; attribute < 4; ++attribute) {
        if (!hasArray[attribute]) {
            glVertexAttrib4fv(attribute, Constants[attribute]);
        }
    }
    glBindVertexArray(vertexArray);
    glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr);
}

} // namespace engine::gl
