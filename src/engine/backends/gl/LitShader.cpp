/*
 * Assembles the GLSL text of the mesh shader for one combination of features. Both stages are a
 * fixed body with preprocessor switches, and the requested form becomes a block of defines put in
 * front of it. Nothing is compiled or cached here; the caller gets plain source strings and builds
 * the program from them.
 */
#include "engine/backends/gl/LitShader.h"

namespace engine::gl {

namespace {

// The shadow matrix has to end in the 0 to 1 range of a texture lookup, because the fragment stage
// only divides by w and applies no further scale or offset.
const char* const VertexBody = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;

uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
// The main texture's tiling in xy, its offset in zw.
uniform vec4 uMainTexScaleOffset;
// The material's colour.
uniform vec4 uColor;

out vec3 vWorldPosition;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
#ifdef SHADOWED
uniform mat4 uShadowMatrix;
out vec4 vShadow;
#endif

void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorldPosition = world.xyz;
#ifdef SHADOWED
    vShadow = uShadowMatrix * world;
#endif
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv * uMainTexScaleOffset.xy + uMainTexScaleOffset.zw;
#ifdef BLENDED
    vColor = aColor;
#else
    // The same on every vertex: multiplied in here rather than per fragment.
    vColor = aColor * uColor;
#endif
    gl_Position = uViewProjection * world;
}
)";

// Cutout runs first, so discarded fragments skip the lighting. Shadow dims only the diffuse part
// and never the ambient: with strength 0.6 and a fully hidden point, diffuse is multiplied by 0.4.
// Points outside the shadow map count as sunlit. Fog comes last: from 10 to 50, a distance of 30
// leaves half the colour.
const char* const FragmentBody = R"(
in vec3 vWorldPosition;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;

#ifdef TEXTURED
uniform sampler2D uMainTex;
#endif
#ifdef BLENDED
uniform vec4 uColor;
#endif
#ifdef CUTOUT
uniform float uCutoff;
#endif
#ifdef LIT
// Towards the light, normalised.
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
#endif
#ifdef SHADOWED
uniform sampler2DShadow uShadowMap;
uniform float uShadowStrength;
in vec4 vShadow;
#endif
#ifdef FOG
uniform vec3 uFogColor;
uniform float uFogStart;
uniform float uFogEnd;
uniform vec3 uCameraPosition;
#endif

out vec4 fragColor;

void main() {
#ifdef TEXTURED
    vec4 color = vColor * texture(uMainTex, vUv);
#else
    vec4 color = vColor;
#endif
#ifdef BLENDED
    color *= uColor;
#endif
#ifdef CUTOUT
    if (color.a < uCutoff) {
        discard;
    }
#endif
#ifdef LIT
    vec3 normal = normalize(vNormal);
    float diffuse = max(dot(normal, uLightDirection), 0.0);
#ifdef SHADOWED
    vec3 shadow = vShadow.xyz / vShadow.w;
    bool inside = all(greaterThan(shadow, vec3(0.0))) && all(lessThan(shadow, vec3(1.0)));
    diffuse *= inside ? 1.0 - uShadowStrength * (1.0 - texture(uShadowMap, shadow)) : 1.0;
#endif
    color.rgb *= uAmbient + uLightColor * diffuse;
#endif
#ifdef FOG
    float distance = length(vWorldPosition - uCameraPosition);
    float clear = clamp((uFogEnd - distance) / max(uFogEnd - uFogStart, 0.0001), 0.0, 1.0);
    color.rgb = mix(uFogColor, color.rgb, clear);
#endif
    fragColor = color;
}
)";

// The version line must come first, as GLSL allows no define before it. Shadowing is dropped for
// unlit forms, since there is no diffuse light to dim.
std::string Defines(const LitShader::Form& form) {
    return std::string("#version 330 core\n") + (form.textured ? "#define TEXTURED\n" : "") +
           (form.lit ? "#define LIT\n" : "") + (form.fog ? "#define FOG\n" : "") +
           (form.blended ? "#define BLENDED\n" : "") + (form.cutout ? "#define CUTOUT\n" : "") +
           (form.shadowed && form.lit ? "#define SHADOWED\n" : "");
}

} // namespace

// Build both stages from the same form: they must agree on vShadow and on which one multiplies in
// uColor.
std::string LitShader::VertexSource(const Form& form) {
    return Defines(form) + VertexBody;
}

std::string LitShader::FragmentSource(const Form& form) {
    return Defines(form) + FragmentBody;
}

} // namespace engine::gl
