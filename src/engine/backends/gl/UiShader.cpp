#include "engine/backends/gl/UiShader.h"

namespace engine::gl {

const char* const UiShader::VertexSource = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;

uniform mat4 uModel;
uniform mat4 uViewProjection;
// The material's colour, straight alpha: the same on every vertex, so multiplied in here rather than per fragment.
uniform vec4 uTint;

out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;

void main() {
    vUv = aUv;
    vColor = vec4(aColor.rgb * aColor.a, aColor.a) * vec4(uTint.rgb * uTint.a, uTint.a);
    vLocal = aPosition.xy;
    gl_Position = uViewProjection * uModel * vec4(aPosition, 1.0);
}
)";

namespace {

const char* const FragmentBody = R"(
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;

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

} // namespace

std::string UiShader::FragmentSource(bool fading, bool textured) {
    return std::string("#version 330 core\n") + (fading ? "#define FADED_EDGES\n" : "") +
           (textured ? "#define TEXTURED\n" : "") + FragmentBody;
}

} // namespace engine::gl
