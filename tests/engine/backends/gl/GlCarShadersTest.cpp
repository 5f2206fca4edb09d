/*
 * Draws a square with the car shaders and judges them by the pixels read back. A test sets
 * material properties and calls Drawn, which renders one pass and returns a pixel; ScreenPixel can
 * then read other points of that same picture until the next draw. Where an exact colour is not
 * the point, a test compares draws that differ in one property, so the rest of the shading cancels
 * out.
 */
#include "GlTest.h"

#include "engine/render/Cubemap.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Resources.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace gl_test {
namespace {

using engine::Color;
using engine::Color32;
using engine::Vector3;

// Ranges from 0 to 765; alpha is left out.
int Brightness(Color32 pixel) {
    return pixel.r + pixel.g + pixel.b;
}

// The car programs on a square in front of the camera (2 m wide at 3 m), under the flat white light.
class GlCarShadersTest : public GlTest {
protected:
    // A square facing the camera, turned about the vertical axis by the degrees; the left half's vertices take
    // `left`, the right half's `right`.
    static std::unique_ptr<engine::Mesh> Square(float turn = 0.0f, Color left = Color::White(),
                                                Color right = Color::White()) {
        // Turning shrinks x by the cosine and moves the sides in depth by the sine, while the
        // centre stays put, so the middle pixel still hits the square. The normal turns along: (0,
        // 0, -1) at 0 degrees, about (0.97, 0, -0.26) at 75.
        const float c = std::cos(turn * 3.14159265f / 180.0f);
        const float s = std::sin(turn * 3.14159265f / 180.0f);
        auto at = [&](float x, float y) { return Vector3(x * c, y, x * s); };
        const Vector3 normal(s, 0.0f, -c);
        auto mesh = std::make_unique<engine::Mesh>();
        // Two quads side by side, so each half keeps its own colour.
        EXPECT_TRUE(
            mesh->SetVertices({at(-1, -1), at(-1, 1), at(0, 1), at(0, -1), at(0, -1), at(0, 1), at(1, 1), at(1, -1)}));
        mesh->SetNormals(std::vector<Vector3>(8, normal));
        mesh->SetUv({{0, 0}, {0, 1}, {0.5f, 1}, {0.5f, 0}, {0.5f, 0}, {0.5f, 1}, {1, 1}, {1, 0}});
        mesh->SetColors({left, left, left, left, right, right, right, right});
        // Both quads wind the same way, clockwise as the camera sees them, so neither half is
        // culled differently from the other.
        EXPECT_TRUE(mesh->SetTriangles({0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}));
        return mesh;
    }

    // With the same colour in every texel, neither filtering nor the texture coordinates can
    // affect a result.
    static std::unique_ptr<engine::Texture2D> Plain(Color32 colour) {
        auto image = std::make_unique<engine::Texture2D>(2, 2);
        image->SetPixels32(2, 2, std::vector<Color32>(4, colour));
        return image;
    }

    static std::unique_ptr<engine::Material> Shaded(const char* shader) {
        auto material = std::make_unique<engine::Material>();
        material->SetShaderName(shader);
        material->SetColor("_Color", Color::White());
        return material;
    }

    // Every call renders afresh, so property changes made since the last one take effect. The
    // default point is the middle of the screen, where the two halves meet; pass an x to one side
    // when the halves differ.
    Color32 Drawn(const engine::Mesh& mesh, const engine::Material& material, int x = Width / 2, int y = Height / 2) {
        engine::CameraPass pass = Pass();
        pass.meshes.push_back(Item(mesh, material, Vector3(0, 0, 3)));
        Draw(std::move(pass));
        return ScreenPixel(x, y);
    }

    // A body of the livery, without gloss so only its colour shows.
    std::unique_ptr<engine::Material> Body() const {
        auto material = Shaded("CarBody");
        material->SetTexture("_MainTex", livery.get());
        material->SetFloat("_Glossiness", 0.0f);
        material->SetColor("_DustColor", Color(0.7f, 0.55f, 0.3f, 1.0f));
        return material;
    }

    // Materials from Body are given a plain pointer to this texture, so the fixture keeps it alive
    // for the whole test.
    std::unique_ptr<engine::Texture2D> livery = Plain(Color32(40, 60, 200, 255));
    std::unique_ptr<engine::Mesh> square = Square();
};

TEST_F(GlCarShadersTest, TheBodyShowsItsLivery) {
    const auto body = Body();
    ExpectNear(Drawn(*square, *body), Color32(40, 60, 200, 255), 6);
}

TEST_F(GlCarShadersTest, DirtFromNoneToFullTurnsTheBodyToTheDustColour) {
    const auto body = Body();
    body->SetFloat("_DirtValue", 1.0f);
    // Full dirt hides the livery entirely: 0.7, 0.55 and 0.3 of 255 are 179, 140 and 77.
    ExpectNear(Drawn(*square, *body), Color32(179, 140, 77, 255), 6);
    body->SetFloat("_DirtValue", 0.25f);
    const Color32 some = Drawn(*square, *body);
    // Red runs from 40 when clean to 179 when fully dusty, so half the dust is about 110. The wide
    // bounds only require a colour clearly between the two ends.
    EXPECT_GT(some.r, 60);
    EXPECT_LT(some.r, 170) << "a quarter of the way with a plain pattern: half the dust";
    // A transparent dust colour shows none of it.
    body->SetColor("_DustColor", Color(0.7f, 0.55f, 0.3f, 0.0f));
    body->SetFloat("_DirtValue", 1.0f);
    ExpectNear(Drawn(*square, *body), Color32(40, 60, 200, 255), 6);
}

TEST_F(GlCarShadersTest, WetnessDarkensTheBody) {
    const auto body = Body();
    const int dry = Brightness(Drawn(*square, *body));
    body->SetFloat("_Wetness", 1.0f);
    const int wet = Brightness(Drawn(*square, *body));
    // At least a quarter of the brightness must go: a dry sum of 300, the livery's own, needs a
    // wet one below 225.
    EXPECT_LT(wet, dry * 3 / 4);
}

TEST_F(GlCarShadersTest, TheCubemapBrightensGlancingFacesMoreThanFacingOnes) {
    engine::Cubemap* sky = engine::Resources::Load<engine::Cubemap>("cube_Sunny");
    ASSERT_NE(sky, nullptr);
    const auto turned = Square(75.0f);
    const auto body = Body();
    // Gloss is set before the plain draws, so its own effect is in both pictures and the
    // subtractions below leave only what the cubemap adds.
    body->SetFloat("_Glossiness", 1.0f);
    const int facingPlain = Brightness(Drawn(*square, *body));
    const int glancingPlain = Brightness(Drawn(*turned, *body));
    body->SetTexture("_Cubemap", sky);
    const int facing = Brightness(Drawn(*square, *body)) - facingPlain;
    const int glancing = Brightness(Drawn(*turned, *body)) - glancingPlain;
    EXPECT_GT(glancing, facing + 30) << "facing gains " << facing << ", glancing " << glancing;
}

TEST_F(GlCarShadersTest, ADarkRoadShadowImageDarkensTheBodyAndGlass) {
    const auto black = Plain(Color32(0, 0, 0, 255));
    const auto white = Plain(Color32(255, 255, 255, 255));
    const auto body = Body();
    // The comparison starts from a white image instead of none, so the two draws differ only in
    // the image's colour.
    body->SetTexture("_RoadShadowTex", white.get());
    const int open = Brightness(Drawn(*square, *body));
    body->SetTexture("_RoadShadowTex", black.get());
    const int under = Brightness(Drawn(*square, *body));
    // An open sum of 300 should fall to about 105.
    EXPECT_NEAR(under, open * 0.35, 8.0) << "under a caster";

    const auto glass = Shaded("CarGlass");
    glass->SetColor("_Color", Color(0.8f, 0.8f, 0.8f, 1.0f));
    glass->SetTexture("_RoadShadowTex", white.get());
    const int clear = Brightness(Drawn(*square, *glass));
    glass->SetTexture("_RoadShadowTex", black.get());
    EXPECT_LT(Brightness(Drawn(*square, *glass)), clear / 2);
}

TEST_F(GlCarShadersTest, EachLampGlowsOnlyByItsOwnSwitch) {
    // The vertex colour selects the lamp: the red left half answers to _FrontLight and the green
    // right half to _StopLight.
    const auto lamps = Square(0.0f, Color(1, 0, 0, 1), Color(0, 1, 0, 1));
    const auto lights = Shaded("CarLights");
    const int frontX = Width / 2 - 20;
    const int stopX = Width / 2 + 20;
    const Color32 frontOff = Drawn(*lamps, *lights, frontX);
    // Read from the picture just drawn, with both switches still unset. These two values are the
    // baseline for everything below.
    const Color32 stopOff = ScreenPixel(stopX, Height / 2);
    lights->SetFloat("_FrontLight", 1.0f);
    const Color32 frontOn = Drawn(*lamps, *lights, frontX);
    EXPECT_GT(Brightness(frontOn), Brightness(frontOff) + 120);
    ExpectNear(ScreenPixel(stopX, Height / 2), stopOff, 2);
    // The front lamp goes off again before the stop lamp comes on, so the last check also shows
    // that it returns to its unlit colour.
    lights->SetFloat("_FrontLight", 0.0f);
    lights->SetFloat("_StopLight", 1.0f);
    const Color32 stopOn = Drawn(*lamps, *lights, stopX);
    EXPECT_GT(stopOn.r, stopOff.r + 120);
    EXPECT_LT(stopOn.g, 60) << "the stop lamps glow red";
    ExpectNear(ScreenPixel(frontX, Height / 2), frontOff, 2);
}

TEST_F(GlCarShadersTest, ASkidQuadBlendsByItsVertexAlphasTimesTheEmissionColour) {
    // Opaque on the left, half transparent on the right. Over the background the right half's red
    // should be 0.5 * 25.5 + 0.5 * 51, about 38; green and blue come to 64 and 89 the same way.
    const auto marks = Square(0.0f, Color(1, 1, 1, 1), Color(1, 1, 1, 0.5f));
    const auto tread = Plain(Color32(255, 255, 255, 255));
    const auto skid = Shaded("SkidMark");
    skid->SetTexture("_MainTex", tread.get());
    skid->SetColor("_EmisColor", Color(0.1f, 0.1f, 0.1f, 1.0f));
    skid->SetRenderQueue(3000);
    const Color32 full = Drawn(*marks, *skid, Width / 2 - 20);
    // The tread and vertex colours are white, so at full alpha the emission colour shows alone:
    // 0.1 of 255 is about 26.
    ExpectNear(full, Color32(26, 26, 26, 255), 3);
    // Half of the mark's colour over the background (0.2, 0.4, 0.6).
    ExpectNear(ScreenPixel(Width / 2 + 20, Height / 2), Color32(38, 64, 89, 255), 3);
}

} // namespace
} // namespace gl_test
