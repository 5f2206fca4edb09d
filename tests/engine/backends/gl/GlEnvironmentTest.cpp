#include "engine/backends/gl/GlTest.h"
#include "engine/render/Texture2D.h"

#include <memory>
#include <set>
#include <vector>

namespace {

using engine::Color;
using engine::Color32;
using engine::Vector3;
using gl_test::GlTest;

const Color32 Red(255, 0, 0);
const Color32 Green(0, 255, 0);
const Color32 BackgroundPixel(51, 102, 153);

// A scene's light that shows a surface's colour exactly: white ambient, no sun.
engine::EnvironmentLight FlatEnvironment() {
    engine::EnvironmentLight light;
    light.ambient = Color::White();
    light.sunColor = Color(0.0f, 0.0f, 0.0f, 1.0f);
    return light;
}

// An upright square facing the camera (towards -z), 2 m across, textured from u = 0 on its left to 1 on its right.
std::unique_ptr<engine::Mesh> Card() {
    auto mesh = std::make_unique<engine::Mesh>();
    EXPECT_TRUE(mesh->SetVertices({{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}}));
    mesh->SetNormals({{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}});
    mesh->SetUv({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    EXPECT_TRUE(mesh->SetTriangles({0, 1, 2, 0, 2, 3}));
    return mesh;
}

// A level square of ground 1 m below the camera, 40 m across and reaching 40 m ahead, its texture repeated 10 times.
std::unique_ptr<engine::Mesh> Ground() {
    auto mesh = std::make_unique<engine::Mesh>();
    EXPECT_TRUE(mesh->SetVertices({{-20, -1, 0.5f}, {-20, -1, 40}, {20, -1, 40}, {20, -1, 0.5f}}));
    mesh->SetNormals({{0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}});
    mesh->SetUv({{0, 0}, {0, 10}, {10, 10}, {10, 0}});
    EXPECT_TRUE(mesh->SetTriangles({0, 1, 2, 0, 2, 3}));
    return mesh;
}

std::unique_ptr<engine::Texture2D> Texture(int width, int height, std::vector<Color32> pixels,
                                           engine::FilterMode mode) {
    auto texture = std::make_unique<engine::Texture2D>(width, height);
    EXPECT_TRUE(texture->SetPixels32(width, height, std::move(pixels)));
    texture->SetFilterMode(mode);
    texture->Apply();
    return texture;
}

TEST_F(GlTest, SkyFillsTheViewAboveTheHorizonAndItsGroundColourBelow) {
    engine::Material sky;
    sky.SetColor("_SkyTint", Color(0.0f, 0.0f, 1.0f, 1.0f));
    sky.SetColor("_HorizonColor", Color(1.0f, 1.0f, 1.0f, 1.0f));
    sky.SetColor("_GroundColor", Color(0.0f, 1.0f, 0.0f, 1.0f));
    engine::CameraPass pass = Pass();
    pass.clearFlags = engine::CameraClearFlags::Skybox;
    pass.environment = FlatEnvironment();
    pass.environment->sky = &sky;
    Draw(pass);
    // The camera looks level: the middle row is the horizon, the top edge 30 degrees up, the bottom 30 down.
    const Color32 horizon = ScreenPixel(Width / 2, Height / 2);
    EXPECT_GT(horizon.r, 200);
    EXPECT_GT(horizon.g, 200);
    const Color32 top = ScreenPixel(Width / 2, Height - 1);
    EXPECT_GT(top.b, 250);
    EXPECT_LT(top.r, 110);
    ExpectNear(ScreenPixel(Width / 2, 0), Green);
    for (int y = Height / 2 + 2; y < Height; y += 7) {
        const Color32 above = ScreenPixel(Width / 4, y);
        EXPECT_FALSE(above.r == BackgroundPixel.r && above.g == BackgroundPixel.g) << "row " << y;
        EXPECT_GE(above.b, above.r) << "row " << y;
    }
}

TEST_F(GlTest, SkyOfACameraWithoutSkyboxClearingIsTheBackgroundColour) {
    engine::Material sky;
    sky.SetColor("_SkyTint", Color(0.0f, 0.0f, 1.0f, 1.0f));
    engine::CameraPass pass = Pass();
    pass.environment = FlatEnvironment();
    pass.environment->sky = &sky;
    Draw(pass);
    ExpectNear(ScreenPixel(Width / 2, Height - 1), BackgroundPixel);
}

TEST_F(GlTest, SceneFogBlendsAFarObjectIntoTheFogColourAndLeavesANearOne) {
    auto cube = Cube(1.0f);
    auto red = Colored(Color(1.0f, 0.0f, 0.0f, 1.0f));
    engine::CameraPass pass = Pass();
    pass.environment = FlatEnvironment();
    pass.environment->fog = true;
    pass.environment->fogColor = Color(0.0f, 1.0f, 0.0f, 1.0f);
    pass.environment->fogStart = 10.0f;
    pass.environment->fogEnd = 20.0f;
    // Near, well inside the fog's start, on the left; far, beyond its end, on the right.
    pass.meshes.push_back(Item(*cube, *red, Vector3(-1.5f, 0.0f, 5.0f)));
    auto far = Cube(8.0f);
    pass.meshes.push_back(Item(*far, *red, Vector3(14.0f, 0.0f, 30.0f)));
    Draw(pass);
    const int nearColumn = Width / 2 - static_cast<int>(1.5f / 5.0f / 0.577f * Width / 2.0f / (4.0f / 3.0f));
    ExpectNear(ScreenPixel(nearColumn, Height / 2), Red);
    const int farColumn = Width / 2 + static_cast<int>(14.0f / 26.0f / 0.577f * Width / 2.0f / (4.0f / 3.0f));
    ExpectNear(ScreenPixel(farColumn, Height / 2), Green);
}

TEST_F(GlTest, CutOutTextureShowsWhatIsBehindThroughItsClearTexels) {
    auto card = Card();
    // Left texel opaque red, right texel clear.
    auto texture = Texture(2, 1, {Color32(255, 0, 0, 255), Color32(255, 0, 0, 0)}, engine::FilterMode::Point);
    engine::Material leaf;
    leaf.SetTexture("_MainTex", texture.get());
    leaf.SetFloat("_Cutoff", 0.5f);
    leaf.SetRenderQueue(engine::Material::AlphaTestQueue);
    engine::CameraPass pass = Pass();
    pass.environment = FlatEnvironment();
    pass.meshes.push_back(Item(*card, leaf, Vector3(0.0f, 0.0f, 1.0f)));
    Draw(pass);
    ExpectNear(ScreenPixel(Width / 2 - 20, Height / 2), Red);
    ExpectNear(ScreenPixel(Width / 2 + 20, Height / 2), BackgroundPixel);
    // Without a cutoff the same material covers the background with the clear texel's colour.
    engine::Material opaque;
    opaque.SetTexture("_MainTex", texture.get());
    pass.meshes.back().material = &opaque;
    Draw(pass);
    ExpectNear(ScreenPixel(Width / 2 + 20, Height / 2), Red);
}

TEST_F(GlTest, MipmappedGroundTextureVariesAcrossAFlatPatch) {
    auto ground = Ground();
    std::vector<Color32> pixels;
    for (int i = 0; i < 16 * 16; ++i) {
        const auto shade = static_cast<std::uint8_t>(60 + (i * 37 + (i / 16) * 11) % 150);
        pixels.emplace_back(shade, static_cast<std::uint8_t>(shade / 2 + 40), 30, 255);
    }
    auto texture = Texture(16, 16, pixels, engine::FilterMode::Trilinear);
    engine::Material material;
    material.SetTexture("_MainTex", texture.get());
    engine::CameraPass pass = Pass();
    pass.environment = FlatEnvironment();
    pass.meshes.push_back(Item(*ground, material, Vector3::Zero()));
    Draw(pass);
    const std::vector<Color32> screen = renderer->ReadScreen(Width, Height);
    std::set<int> colours;
    for (int y = 0; y < Height / 2 - 4; ++y) {
        for (int x = 0; x < Width; ++x) {
            const Color32 c = screen[static_cast<std::size_t>(y * Width + x)];
            colours.insert(c.r << 16 | c.g << 8 | c.b);
        }
    }
    EXPECT_GT(colours.size(), 40u);
    EXPECT_EQ(colours.count(BackgroundPixel.r << 16 | BackgroundPixel.g << 8 | BackgroundPixel.b), 0u);
}

TEST_F(GlTest, ShadowCasterDarkensTheGroundBeneathItAndNotBesideIt) {
    auto ground = Ground();
    auto white = Colored(Color::White());
    auto cube = Cube(1.0f);
    auto red = Colored(Color(1.0f, 0.0f, 0.0f, 1.0f));
    engine::CameraPass pass = Pass();
    pass.environment = FlatEnvironment();
    pass.environment->ambient = Color(0.3f, 0.3f, 0.3f, 1.0f);
    pass.environment->sunColor = Color(0.7f, 0.7f, 0.7f, 1.0f);
    pass.environment->sunDirection = Vector3::Down();
    pass.environment->shadows = true;
    pass.environment->shadowDistance = 10.0f;
    pass.environment->shadowStrength = 1.0f;
    pass.meshes.push_back(Item(*ground, *white, Vector3::Zero()));
    // The cube floats 6 m ahead at the camera's height, the sun straight above it.
    engine::MeshDrawItem caster = Item(*cube, *red, Vector3(0.0f, 0.0f, 6.0f));
    caster.castsShadow = true;
    pass.meshes.push_back(caster);
    Draw(pass);
    // The ground 6 m ahead shows 9.5 degrees below the middle row, below the cube; 2 m to its right, beside it.
    const Color32 beneath = ScreenPixel(Width / 2, 43);
    const Color32 beside = ScreenPixel(115, 43);
    ExpectNear(beside, Color32(255, 255, 255));
    ExpectNear(beneath, Color32(77, 77, 77), 4);
    // Without the caster's flag the ground stays lit everywhere.
    pass.meshes.back().castsShadow = false;
    Draw(pass);
    ExpectNear(ScreenPixel(Width / 2, 43), Color32(255, 255, 255));
}

} // namespace
