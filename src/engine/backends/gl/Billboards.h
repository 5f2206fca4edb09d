#pragma once

#include "engine/backends/gl/GeometryArrays.h"
#include "engine/render/DrawList.h"

namespace engine::gl {

// A line's points as a band of its width facing the camera, its width and colour running from start to end along
// its length; texture u runs 0..1 along it, v across.
void AppendLineBand(const LineDrawItem& line, const Vector3& cameraPosition, GeometryBuffer& out);

// Each particle as a square of its size facing the camera (whose right and up axes are given), turned by its
// rotation about the view direction, textured with its tile of the item's sheet.
void AppendParticleQuads(const ParticleDrawItem& particles, const Vector3& cameraRight, const Vector3& cameraUp,
                         GeometryBuffer& out);

} // namespace engine::gl
