#pragma once

#include "engine/backends/gl/GlProgram.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"

#include <string>

namespace engine {
class Material;
} // namespace engine

namespace engine::gl {

// Paints a camera's background as a sky: a gradient from the material's "_GroundColor" below the horizon through
// "_HorizonColor" to "_SkyTint" overhead, with a sun disc of "_SunSize" (0 for none) in the sun's colour. One
// triangle covers the viewport behind everything; it writes no depth.
class SkyShader {
public:
    SkyShader() = default;
    SkyShader(const SkyShader&) = delete;
    SkyShader& operator=(const SkyShader&) = delete;
    ~SkyShader();

    bool Build(std::string& error);
    // `towardSun` is normalised.
    void Draw(const Material& sky, const Matrix4x4& viewProjection, const Vector3& towardSun,
              const Vector3& sunColor) const;

private:
    GlProgram program;
    GLuint emptyArray = 0;
    GLint inverseViewProjection = -1, top = -1, horizon = -1, ground = -1, sunDirection = -1, sunColour = -1,
          sunSize = -1;
};

} // namespace engine::gl
