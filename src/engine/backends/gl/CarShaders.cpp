/*
 * Shades car bodies, glass, lights and skid marks with four GLSL programs that share one vertex
 * shader and one block of lighting, fog, reflection and shadow functions. Build compiles them and
 * keeps each under its shader name along with its uniform locations. Use looks up the material's
 * shader name, makes that program current, binds textures, uploads the pass and material values
 * and sets blend and depth state. It hands back the two per-object uniforms for the caller to fill
 * before drawing. Build has to run first, since Use finds only what it stored.
 */
#include "engine/backends/gl/CarShaders.h"

#include "engine/backends/gl/GlResources.h"
#include "engine/backends/gl/GlTexture.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

#include <array>

namespace engine::gl {

namespace {

// vShadowUv comes from the position before uModel is applied, so the shadow stays fixed to the
// model: x of -6, 0 and 6 gives 0, 0.5 and 1.
const char* const Vertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;

uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
uniform vec4 uMainTexScaleOffset;

out vec3 vWorldPosition;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec2 vShadowUv;

// The road-shadow camera looks down on 12 m about the car's origin, turned with the car.
const float ShadowSpan = 12.0;

void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorldPosition = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv * uMainTexScaleOffset.xy + uMainTexScaleOffset.zw;
    vColor = aColor;
    vShadowUv = aPosition.xz / ShadowSpan + 0.5;
    gl_Position = uViewProjection * world;
}
)";

// Light, fog, reflection and road shadow, shared by the programs.
const char* const Common = R"(#version 330 core
in vec3 vWorldPosition;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec2 vShadowUv;

uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform int uFog;
uniform vec3 uFogColor;
uniform float uFogStart;
uniform float uFogEnd;
uniform samplerCube uCubemap;
uniform int uHasCubemap;
uniform sampler2D uRoadShadowTex;
uniform int uHasRoadShadow;

out vec4 fragColor;

vec3 Lit(vec3 albedo, vec3 normal) {
    return albedo * (uAmbient + uLightColor * max(dot(normal, uLightDirection), 0.0));
}

vec3 ToEye() {
    return normalize(uCameraPosition - vWorldPosition);
}

// Facing the eye 0, grazing 1.
float Fresnel(vec3 normal) {
    return pow(1.0 - clamp(dot(normal, ToEye()), 0.0, 1.0), 3.0);
}

vec3 Reflection(vec3 normal) {
    return uHasCubemap != 0 ? texture(uCubemap, reflect(-ToEye(), normal)).rgb : vec3(0.0);
}

float RoadShade() {
    return uHasRoadShadow != 0 ? mix(0.35, 1.0, texture(uRoadShadowTex, vShadowUv).r) : 1.0;
}

vec3 Fogged(vec3 color) {
    if (uFog == 0) {
        return color;
    }
    float distance = length(vWorldPosition - uCameraPosition);
    return mix(uFogColor, color, clamp((uFogEnd - distance) / max(uFogEnd - uFogStart, 0.0001), 0.0, 1.0));
}
)";

// Dirt, water and gloss work on each other here. At uDirtValue 0.5 a pattern of 1 is already fully
// dirty while a pattern of 0 is half dirty, and the dust colour's alpha scales the result. Full
// wetness darkens the albedo to 0.55 and adds 0.6 gloss; full dirt takes away 80% of both gloss
// and reflection.
const char* const Body = R"(
uniform sampler2D uMainTex;
uniform sampler2D uDirtTex;
uniform int uHasDirtTex;
uniform vec4 uColor;
uniform vec4 uDustColor;
uniform float uDirtValue;
uniform float uWetness;
uniform float uGlossiness;

void main() {
    vec3 normal = normalize(vNormal);
    vec3 albedo = (vColor * uColor * texture(uMainTex, vUv)).rgb;
    // The dirt settles in the pattern's patches first and covers everything at 1.
    float pattern = uHasDirtTex != 0 ? texture(uDirtTex, vUv).r : 1.0;
    float dirt = clamp(uDirtValue * (1.0 + pattern), 0.0, 1.0) * uDustColor.a;
    albedo = mix(albedo, uDustColor.rgb, dirt);
    albedo *= 1.0 - 0.45 * uWetness;
    float gloss = clamp(uGlossiness + 0.6 * uWetness, 0.0, 1.0) * (1.0 - 0.8 * dirt);
    vec3 color = Lit(albedo, normal);
    vec3 halfway = normalize(uLightDirection + ToEye());
    color += uLightColor * pow(max(dot(normal, halfway), 0.0), 48.0) * gloss;
    color += Reflection(normal) * (0.05 + 0.55 * Fresnel(normal)) * (0.3 + gloss) * (1.0 - 0.8 * dirt);
    fragColor = vec4(Fogged(color * RoadShade()), 1.0);
}
)";

// Glass turns more mirror-like and less transparent towards grazing angles: reflection goes from
// 0.15 facing the eye to 0.75, and an alpha of 0.3 rises to 0.65.
const char* const Glass = R"(
uniform vec4 uColor;

void main() {
    vec3 normal = normalize(vNormal);
    float fresnel = Fresnel(normal);
    vec3 color = Lit((vColor * uColor).rgb, normal) + Reflection(normal) * (0.15 + 0.6 * fresnel);
    float alpha = clamp(vColor.a * uColor.a + 0.35 * fresnel, 0.0, 1.0);
    fragColor = vec4(Fogged(color * RoadShade()), alpha);
}
)";

// The vertex colour is a mask, not a colour: red marks the front lights and green the stop lights.
// The lens is lit like any surface, while the glow is added on top unlit, so it shows in the dark
// too. Fog still covers both.
const char* const Lights = R"(
uniform float uFrontLight;
uniform float uStopLight;

const vec3 FrontLens = vec3(0.62, 0.6, 0.56);
const vec3 StopLens = vec3(0.32, 0.03, 0.03);
const vec3 FrontGlow = vec3(1.0, 0.95, 0.82);
const vec3 StopGlow = vec3(1.0, 0.06, 0.03);

void main() {
    vec2 mask = clamp(vColor.rg, 0.0, 1.0);
    vec3 lens = mask.x * FrontLens + mask.y * StopLens;
    vec3 glow = mask.x * FrontGlow * uFrontLight + mask.y * StopGlow * uStopLight;
    fragColor = vec4(Fogged(Lit(lens, normalize(vNormal)) + glow), 1.0);
}
)";

// Not lit at all: the tint comes from uEmisColor alone. The three alphas multiply, so a mark can
// fade along its length through its vertex colours.
const char* const Skid = R"(
uniform sampler2D uMainTex;
uniform vec4 uEmisColor;

void main() {
    vec4 tread = texture(uMainTex, vUv);
    fragColor = vec4(Fogged(tread.rgb * uEmisColor.rgb), tread.a * vColor.a * uEmisColor.a);
}
)";

int Id(const char* name) {
    return Material::PropertyId(name);
}

void SetRgb(GLint location, const Color& color) {
    glUniform3f(location, color.r, color.g, color.b);
}

// The fallback applies when the material does not have the property, so the uniform does not keep
// a value from the material drawn before.
void SetColor(GLint location, const Material& material, int id, const Color& fallback) {
    const Color color = material.HasProperty(id) ? material.GetColor(id) : fallback;
    glUniform4f(location, color.r, color.g, color.b, color.a);
}

} // namespace

// A location stays -1 where a program lacks the uniform, and GL silently ignores uploads to -1.
// That lets Use run the same uploads for all four programs without asking which one is current.
struct CarShaders::Program {
    GlProgram program;
    bool blended = false;
    GLint model = -1, normalMatrix = -1, viewProjection = -1, mainTexScaleOffset = -1, lightDirection = -1,
          lightColor = -1, ambient = -1, cameraPosition = -1, fog = -1, fogColor = -1, fogStart = -1, fogEnd = -1,
          cubemap = -1, hasCubemap = -1, roadShadowTex = -1, hasRoadShadow = -1, mainTex = -1, dirtTex = -1,
          hasDirtTex = -1, color = -1, dustColor = -1, dirtValue = -1, wetness = -1, glossiness = -1, frontLight = -1,
          stopLight = -1, emisColor = -1;
};

// Constructor and destructor stand below Program because deleting the stored programs needs its
// full definition.
CarShaders::CarShaders() = default;
CarShaders::~CarShaders() = default;

// Stops at the first program that fails, with the reason in error; those added before it stay in
// the map. Glass and skid marks are the blended ones.
bool CarShaders::Build(std::string& error) {
    return Add("CarBody", Body, false, error) && Add("CarGlass", Glass, true, error) &&
           Add("CarLights", Lights, false, error) && Add("SkidMark", Skid, true, error);
}

bool CarShaders::Add(const std::string& name, const char* fragment, bool blended, std::string& error) {
    auto made = std::make_unique<Program>();
    // Common goes first because it carries the #version line, which GLSL wants ahead of all other
    // code, and because the fragment parts call its functions.
    if (!made->program.Build(Vertex, std::string(Common) + fragment, error)) {
        error = name + ": " + error;
        return false;
    }
    Program& p = *made;
    const GlProgram& gl = p.program;
    p.blended = blended;
    p.model = gl.Uniform("uModel");
    p.normalMatrix = gl.Uniform("uNormalMatrix");
    p.viewProjection = gl.Uniform("uViewProjection");
    p.mainTexScaleOffset = gl.Uniform("uMainTexScaleOffset");
    p.lightDirection = gl.Uniform("uLightDirection");
    p.lightColor = gl.Uniform("uLightColor");
    p.ambient = gl.Uniform("uAmbient");
    p.cameraPosition = gl.Uniform("uCameraPosition");
    p.fog = gl.Uniform("uFog");
    p.fogColor = gl.Uniform("uFogColor");
    p.fogStart = gl.Uniform("uFogStart");
    p.fogEnd = gl.Uniform("uFogEnd");
    p.cubemap = gl.Uniform("uCubemap");
    p.hasCubemap = gl.Uniform("uHasCubemap");
    p.roadShadowTex = gl.Uniform("uRoadShadowTex");
    p.hasRoadShadow = gl.Uniform("uHasRoadShadow");
    p.mainTex = gl.Uniform("uMainTex");
    p.dirtTex = gl.Uniform("uDirtTex");
    p.hasDirtTex = gl.Uniform("uHasDirtTex");
    p.color = gl.Uniform("uColor");
    p.dustColor = gl.Uniform("uDustColor");
    p.dirtValue = gl.Uniform("uDirtValue");
    p.wetness = gl.Uniform("uWetness");
    p.glossiness = gl.Uniform("uGlossiness");
    p.frontLight = gl.Uniform("uFrontLight");
    p.stopLight = gl.Uniform("uStopLight");
    p.emisColor = gl.Uniform("uEmisColor");
    // The key has to equal the material's shader name, as Use looks programs up by it.
    programs[name] = std::move(made);
    return true;
}

std::optional<CarShaders::ModelUniforms> CarShaders::Use(const Material& material, const Pass& pass,
                                                         GlResources& resources) const {
    // An unknown shader name leaves before any GL state is touched, so the caller can draw the
    // material another way.
    const auto found = programs.find(material.ShaderName());
    if (found == programs.end()) {
        return std::nullopt;
    }
    const Program& p = *found->second;
    // The property ids are looked up on the first call only and kept for later ones.
    static const int mainTex = Id("_MainTex");
    static const int dirtTex = Id("_DirtTex");
    static const int roadShadowTex = Id("_RoadShadowTex");
    static const int cubemap = Id("_Cubemap");
    static const int color = Id("_Color");
    static const int dustColor = Id("_DustColor");
    static const int emisColor = Id("_EmisColor");
    static const int dirtValue = Id("_DirtValue");
    static const int wetness = Id("_Wetness");
    static const int glossiness = Id("_Glossiness");
    static const int frontLight = Id("_FrontLight");
    static const int stopLight = Id("_StopLight");
    p.program.Use();
    // Every texture is made (an upload binds it) before any is bound to its unit.
    const std::array<std::pair<GLint, int>, 4> slots{
        {{p.mainTex, mainTex}, {p.dirtTex, dirtTex}, {p.roadShadowTex, roadShadowTex}, {p.cubemap, cubemap}}};
    std::array<const GlTexture*, 4> textures{};
    for (std::size_t unit = 0; unit < slots.size(); ++unit) {
        const Texture* texture = material.GetTexture(slots[unit].second);
        // A sampler the program lacks gets no texture and is skipped when binding. One it has is
        // given a texture object even if the material sets none.
        textures[unit] = slots[unit].first >= 0 ? &resources.Texture(texture) : nullptr;
    }
    // Each slot has its own fixed unit, the cube map being 3. A sampler2D and a samplerCube left
    // on the same unit would make the draw fail, so the units are set whenever the samplers exist.
    for (std::size_t unit = 0; unit < slots.size(); ++unit) {
        if (textures[unit]) {
            textures[unit]->Bind(static_cast<int>(unit));
            glUniform1i(slots[unit].first, static_cast<GLint>(unit));
        }
    }
    // Without a cube map nothing is reflected.
    glUniform1i(p.hasCubemap, textures[3] && textures[3]->IsCube() ? 1 : 0);
    // This flag and the next ask the material, not the bound texture. Without a dirt texture the
    // pattern counts as 1 everywhere, and without a road shadow the shade is 1.
    glUniform1i(p.hasDirtTex, material.GetTexture(dirtTex) ? 1 : 0);
    glUniform1i(p.hasRoadShadow, material.GetTexture(roadShadowTex) ? 1 : 0);
    const Vector2 scale = material.GetTextureScale(mainTex);
    const Vector2 offset = material.GetTextureOffset(mainTex);
    glUniform4f(p.mainTexScaleOffset, scale.x, scale.y, offset.x, offset.y);
    glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, pass.viewProjection.m);
    // The pass gives the way the light travels, while the shaders take the dot product with the
    // way towards it: light going (0, -1, 0) becomes (0, 1, 0) and fully lights an upward normal.
    const Vector3 towardLight = (Vector3::Zero() - pass.lighting.lightDirection).Normalized();
    glUniform3f(p.lightDirection, towardLight.x, towardLight.y, towardLight.z);
    SetRgb(p.lightColor, pass.lighting.lightColor);
    SetRgb(p.ambient, pass.lighting.ambient);
    glUniform3f(p.cameraPosition, pass.cameraPosition.x, pass.cameraPosition.y, pass.cameraPosition.z);
    glUniform1i(p.fog, pass.lighting.fog ? 1 : 0);
    SetRgb(p.fogColor, pass.lighting.fogColor);
    glUniform1f(p.fogStart, pass.lighting.fogStart);
    glUniform1f(p.fogEnd, pass.lighting.fogEnd);
    SetColor(p.color, material, color, Color::White());
    // The fallback's zero alpha means that a material without a dust colour shows no dirt,
    // whatever its dirt value.
    SetColor(p.dustColor, material, dustColor, Color(0.5f, 0.5f, 0.5f, 0.0f));
    SetColor(p.emisColor, material, emisColor, Color::White());
    glUniform1f(p.dirtValue, material.GetFloat(dirtValue));
    glUniform1f(p.wetness, material.GetFloat(wetness));
    glUniform1f(p.glossiness, material.GetFloat(glossiness));
    glUniform1f(p.frontLight, material.GetFloat(frontLight));
    glUniform1f(p.stopLight, material.GetFloat(stopLight));
    glEnable(GL_DEPTH_TEST);
    // Blended surfaces are tested against depth but do not write it, so they do not hide what is
    // drawn behind them later. The blend function is not set here and is whatever the context has.
    // The mask stays off after this call, and clearing the depth buffer obeys it too.
    if (p.blended) {
        glEnable(GL_BLEND);
        glDepthMask(GL_FALSE);
    } else {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
    // These locations belong to the program made current above, so the matrices must be uploaded
    // before another program is used.
    return ModelUniforms{p.model, p.normalMatrix};
}

} // namespace engine::gl
