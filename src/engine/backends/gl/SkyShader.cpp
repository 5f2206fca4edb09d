/*
 * Draws the sky from a single triangle without vertex data, working out a view direction for each
 * pixel from the inverse camera matrix. Build compiles the program, stores the uniform locations
 * and makes the vertex array that Draw needs, so it must succeed first.
 */
#include "engine/backends/gl/SkyShader.h"

#include "engine/render/Material.h"

namespace engine::gl {

namespace {

// Vertex numbers 0, 1 and 2 give the corners (-1, -1), (3, -1) and (-1, 3), whose triangle
// contains the whole viewport.
const char* const VertexSource = R"(#version 330 core
out vec2 vClip;
void main() {
    // One triangle over the whole viewport, at the far plane.
    vec2 corner = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;
    vClip = corner;
    gl_Position = vec4(corner, 1.0, 1.0);
}
)";

// The direction runs from the near to the far plane through the pixel. The square root makes the
// upper gradient leave the horizon quickly: at height 0.25 it is already halfway to the top
// colour. Below, the ground colour is full from -0.125. A sun size of 0.1 fades the disc in
// between cosines 0.9 and 0.93.
const char* const FragmentSource = R"(#version 330 core
in vec2 vClip;
uniform mat4 uInverseViewProjection;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform float uSunSize;
out vec4 fragColor;
void main() {
    vec4 nearPoint = uInverseViewProjection * vec4(vClip, -1.0, 1.0);
    vec4 farPoint = uInverseViewProjection * vec4(vClip, 1.0, 1.0);
    vec3 direction = normalize(farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w);
    float up = direction.y;
    vec3 colour = up >= 0.0 ? mix(uHorizon, uTop, sqrt(up)) : mix(uHorizon, uGround, min(1.0, -up * 8.0));
    if (uSunSize > 0.0) {
        float toward = max(dot(direction, uSunDirection), 0.0);
        float disc = smoothstep(1.0 - uSunSize, 1.0 - uSunSize * 0.7, toward);
        float glow = pow(toward, 64.0) * 0.35;
        colour += uSunColor * (disc + glow);
    }
    fragColor = vec4(colour, 1.0);
}
)";

int Id(const char* name) {
    return Material::PropertyId(name);
}

void SetRgb(GLint location, const Color& colour) {
    glUniform3f(location, colour.r, colour.g, colour.b);
}

} // namespace

// Needs the GL context to be current still if Build made the array.
SkyShader::~SkyShader() {
    if (emptyArray) {
        glDeleteVertexArrays(1, &emptyArray);
    }
}

bool SkyShader::Build(std::string& error) {
    if (!program.Build(VertexSource, FragmentSource, error)) {
        return false;
    }
    inverseViewProjection = program.Uniform("uInverseViewProjection");
    top = program.Uniform("uTop");
    horizon = program.Uniform("uHorizon");
    ground = program.Uniform("uGround");
    sunDirection = program.Uniform("uSunDirection");
    sunColour = program.Uniform("uSunColor");
    sunSize = program.Uniform("uSunSize");
    // A core profile context draws nothing without a bound vertex array, even when no attributes
    // are read.
    glGenVertexArrays(1, &emptyArray);
    return true;
}

void SkyShader::Draw(const Material& sky, const Matrix4x4& viewProjection, const Vector3& towardSun,
                     const Vector3& sunColor) const {
    static const int topId = Id("_SkyTint");
    static const int horizonId = Id("_HorizonColor");
    static const int groundId = Id("_GroundColor");
    static const int sunSizeId = Id("_SunSize");
    program.Use();
    const Matrix4x4 inverse = viewProjection.Inverse();
    // Sent untransposed, so the matrix must hold its elements column by column.
    glUniformMatrix4fv(inverseViewProjection, 1, GL_FALSE, inverse.m);
    SetRgb(top, sky.GetColor(topId));
    SetRgb(horizon, sky.GetColor(horizonId));
    SetRgb(ground, sky.GetColor(groundId));
    glUniform3f(sunDirection, towardSun.x, towardSun.y, towardSun.z);
    glUniform3f(sunColour, sunColor.x, sunColor.y, sunColor.z);
    glUniform1f(sunSize, sky.GetFloat(sunSizeId));
    // With no depth test the sky overwrites what is there, so it has to be drawn before the scene.
    // Depth testing and writing are turned on again afterwards; blending and culling stay off.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(emptyArray);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
}

} // namespace engine::gl
