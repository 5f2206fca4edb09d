/*
 * Builds the GLSL source of the two shader stages as text. The form's defines go in front of one
 * fixed body per stage, and the #ifdef blocks in the bodies pick the variant when the driver
 * compiles it. The vertex stage makes the premultiplied, tinted colour; the fragment stage
 * multiplies in the texture and the edge fade. Both stages of a program need the same Form, since
 * INTERPOLATED must match between them.
 */
#include "engine/backends/gl/UiShader.h"

namespace engine::gl {

namespace {

// A product of premultiplied colours is itself premultiplied: white at alpha 0.5 under a white
// tint at alpha 0.5 gives 0.25 in all four channels. vLocal is taken before uModel applies,
// because the clip rectangle is in that space.
const char* const VertexBody = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;

uniform mat4 uModel;
uniform mat4 uViewProjection;
// The material's colour, straight alpha: the same on every vertex, so multiplied in here rather than per fragment.
uniform vec4 uTint;

INTERPOLATED out vec2 vUv;
INTERPOLATED out vec4 vColor;
INTERPOLATED out vec2 vLocal;

void main() {
    vUv = aUv;
    vColor = vec4(aColor.rgb * aColor.a, aColor.a) * vec4(uTint.rgb * uTint.a, uTint.a);
    vLocal = aPosition.xy;
    gl_Position = uViewProjection * uModel * vec4(aPosition, 1.0);
}
)";

// The nearest edge decides the fade: with a softness of 10, a fragment 5 inside the left edge and
// 2 above the bottom gets min(0.5, 0.2) = 0.2. Scaling all four channels by it keeps the colour
// premultiplied.
const char* const FragmentBody = R"(
INTERPOLATED in vec2 vUv;
INTERPOLATED in vec4 vColor;
INTERPOLATED in vec2 vLocal;

#ifdef TEXTURED
// Premultiplied by alpha.
uniform sampler2D uTexture;
#endif
#ifdef FADED_EDGES
// Left, bottom, right, top in the batch's local space.
uniform vec4 uClipRect;
uniform vec2 uClipSoftness;
#endif

out vec4 fragColor;

#ifdef FADED_EDGES
// 0 outside the edge, rising to 1 across the soft band inside it (a hard edge without one).
float EdgeFade(float inside, float softness) {
    return softness > 0.0 ? clamp(inside / softness, 0.0, 1.0) : step(0.0, inside);
}
#endif

void main() {
    float fade = 1.0;
#ifdef FADED_EDGES
    vec2 fromLow = vLocal - uClipRect.xy;
    vec2 toHigh = uClipRect.zw - vLocal;
    fade = min(min(EdgeFade(fromLow.x, uClipSoftness.x), EdgeFade(toHigh.x, uClipSoftness.x)),
               min(EdgeFade(fromLow.y, uClipSoftness.y), EdgeFade(toHigh.y, uClipSoftness.y)));
    if (fade <= 0.0) {
        discard;
    }
#endif
#ifdef TEXTURED
    fragColor = texture(uTexture, vUv) * vColor * fade;
#else
    fragColor = vColor * fade;
#endif
}
)";

// GLSL wants #version ahead of everything but blanks and comments, so it leads.
std::string Defines(const UiShader::Form& form) {
    // Where the view has no perspective, interpolating without it gives the same values for less work per fragment.
    return std::string("#version 330 core\n") +
           (form.perspective ? "#define INTERPOLATED smooth\n" : "#define INTERPOLATED noperspective\n") +
           (form.fading ? "#define FADED_EDGES\n" : "") + (form.textured ? "#define TEXTURED\n" : "");
}

} // namespace

std::string UiShader::VertexSource(const Form& form) {
    return Defines(form) + VertexBody;
}

std::string UiShader::FragmentSource(const Form& form) {
    return Defines(form) + FragmentBody;
}

} // namespace engine::gl
