/*
 * Checks the programs used for whole-screen composites and for particles by drawing tiny made-up
 * textures whose result can be computed by hand. The fixture keeps one quad; helpers build a
 * texture, wrap it in a material with the wanted shader name and submit it as a frame, after which
 * pixels are read from the screen. Particle tests go through a small off-screen target instead,
 * because they also need its alpha. Textures, targets and materials are passed on as pointers, so
 * they have to live until the submit that uses them has returned.
 */
#include "GlTest.h"

#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace gl_test {
namespace {

using engine::Color32;

// The frame-buffer programs drawn over the whole screen (160 x 120) from a quad, as a camera rig's final camera does.
class GlScreenShadersTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        // The column tests need these corners to land exactly on the corners of the screen. Put
        // through the 60 degree projection of the pass at z = 1, they would lie 1 / 0.577 = 1.73
        // half heights out, and the image would be enlarged and cropped.
        quad.SetVertices({{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}});
        quad.SetUv({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
        quad.SetTriangles({0, 1, 2, 0, 2, 3});
    }

    // An image of half the screen's width: white columns where `bright` says, black elsewhere.
    static std::unique_ptr<engine::Texture2D> Columns(int width, int height, const std::vector<int>& bright,
                                                      Color32 colour = Color32(255, 255, 255, 255)) {
        auto image = std::make_unique<engine::Texture2D>(width, height);
        std::vector<Color32> pixels(static_cast<std::size_t>(width * height), Color32(0, 0, 0, 255));
        for (int y = 0; y < height; ++y) {
            for (int x : bright) {
                // Each x in `bright` indexes the row directly, so it must lie between 0 and width
                // - 1.
                pixels[static_cast<std::size_t>(y * width + x)] = colour;
            }
        }
        image->SetPixels32(width, height, pixels);
        // Point sampling keeps each texel's colour whole. With smoothing, neighbouring columns
        // would mix and the exact comparisons would fail.
        image->SetFilterMode(engine::FilterMode::Point);
        return image;
    }
    // One row is enough for an even colour, as it is stretched over the height. Listing every
    // column as bright makes Columns fill the whole row.
    static std::unique_ptr<engine::Texture2D> Flat(int width, Color32 colour) {
        std::vector<int> all(static_cast<std::size_t>(width));
        for (int x = 0; x < width; ++x) {
            all[static_cast<std::size_t>(x)] = x;
        }
        return Columns(width, 1, all, colour);
    }
    // The material is given only the address of the texture, so the caller keeps `world` alive
    // until the drawing is done.
    std::unique_ptr<engine::Material> FrameBuffer(const char* shader, engine::Texture* world) {
        auto material = std::make_unique<engine::Material>();
        material->SetShaderName(shader);
        material->SetTexture("_MainTex", world);
        return material;
    }
    void DrawComposite(const engine::Material& material) {
        engine::CameraPass pass = Pass();
        // Replaces the solid clear that Pass sets up: colour on the screen can then come only from
        // the composite or from what was there before.
        pass.clearFlags = engine::CameraClearFlags::Depth;
        pass.meshes.push_back(Item(quad, material, engine::Vector3(0, 0, 1)));
        engine::DrawList list;
        list.passes.push_back(std::move(pass));
        // Marks the list as a complete frame, which Draw in the base fixture does not do.
        list.endOfFrame = true;
        renderer->Submit(list);
    }

    // The middle pixel of a 40 x 30 target cleared to the colour, after one particle of the material over it.
    Color32 ParticleOverTarget(const engine::Material& material, const engine::ParticleVertex& particle,
                               const engine::Color& background, int sheetColumns = 1) {
        engine::RenderTexture::Descriptor descriptor;
        descriptor.width = 40;
        descriptor.height = 30;
        // A single particle has nothing to be hidden by, so the target goes without a depth
        // buffer.
        descriptor.depthBits = 0;
        engine::RenderTexture target(descriptor);
        engine::CameraPass pass = Pass(40, 30);
        pass.target = &target;
        pass.backgroundColor = background;
        engine::ParticleDrawItem particles;
        particles.material = &material;
        // The number of tiles side by side in the material's texture; 1 means that the particle
        // shows the whole of it.
        particles.sheetColumns = sheetColumns;
        particles.particles.push_back(particle);
        pass.particles.push_back(std::move(particles));
        Draw(std::move(pass));
        // Row 15, column 20 of the 40 x 30 target. It is read here because the target goes away
        // when the function returns.
        return renderer->ReadTarget(target)[static_cast<std::size_t>(15 * 40 + 20)];
    }

    engine::Mesh quad;
};

TEST_F(GlScreenShadersTest, AColumnOfTheHalfWidthImageIsTwoScreenPixelsWide) {
    const auto world = Columns(Width / 2, Height, {10, 11});
    const auto material = FrameBuffer("FrameBuffer/Normal", world.get());
    DrawComposite(*material);
    // Texels 10 and 11 must fill screen columns 20 to 23. Two columns on each side are checked as
    // well, so a shift by one pixel or a blurred edge is caught.
    for (int x = 18; x <= 25; ++x) {
        const bool bright = x >= 20 && x <= 23;
        EXPECT_EQ(ScreenPixel(x, Height / 2).r, bright ? 255 : 0) << "column " << x;
    }
}

TEST_F(GlScreenShadersTest, TheScanlineDarkensTwoColumnsInFour) {
    const auto world = Flat(Width / 2, Color32(200, 200, 200, 255));
    std::vector<Color32> pattern{Color32(255, 255, 255, 255), Color32(255, 255, 255, 255), Color32(209, 209, 209, 255),
                                 Color32(209, 209, 209, 255)};
    engine::Texture2D scanline(4, 1);
    scanline.SetPixels32(4, 1, pattern);
    scanline.SetFilterMode(engine::FilterMode::Point);
    const auto material = FrameBuffer("FrameBuffer/Normal", world.get());
    material->SetTexture("_ScanlineTex", &scanline);
    // The pattern is 4 texels wide and repeats 160 x 0.25 = 40 times, so 40 x 4 = 160 texels fall
    // on 160 pixels, one each.
    material->SetTextureScale("_ScanlineTex", engine::Vector2(Width * 0.25f, 1.0f));
    DrawComposite(*material);
    for (int x = 40; x < 48; ++x) {
        // The pattern multiplies the image: 200 x 209 / 255 = 164 in the dark pair, and 200
        // unchanged where the pattern is white.
        ExpectNear(ScreenPixel(x, 10), x % 4 < 2 ? Color32(200, 200, 200, 255) : Color32(164, 164, 164, 255));
    }
}

TEST_F(GlScreenShadersTest, HighGradesThroughItsRampAndTheTransitionFadesToBlack) {
    const auto world = Flat(Width / 2, Color32(128, 128, 128, 255));
    std::vector<Color32> grade(256);
    for (int i = 0; i < 256; ++i) {
        // Red falls as the input rises, while green and blue stay fixed. Grey 128 must therefore
        // come out as 255 - 128 = 127, 40, 220, which neither the plain image nor a ramp read
        // backwards (128) would give exactly.
        grade[static_cast<std::size_t>(i)] = Color32(static_cast<std::uint8_t>(255 - i), 40, 220, 255);
    }
    engine::Texture2D ramp(256, 1);
    ramp.SetPixels32(256, 1, grade);
    ramp.SetFilterMode(engine::FilterMode::Point);
    const auto high = FrameBuffer("FrameBuffer/High", world.get());
    high->SetTexture("_RampTex", &ramp);
    DrawComposite(*high);
    ExpectNear(ScreenPixel(80, 60), Color32(127, 40, 220, 255), 3);
    // The same material is drawn again with only this value changed. At 1 nothing of the picture
    // may remain, hence the tolerance of 0.
    high->SetFloat("_Transition", 1.0f);
    DrawComposite(*high);
    ExpectNear(ScreenPixel(80, 60), Color32(0, 0, 0, 255), 0);
}

TEST_F(GlScreenShadersTest, ScreenParticlesLieOverTheWorldInTheDustColourAndAdditiveLightUntinted) {
    struct Case {
        Color32 world;
        Color32 particles;
        engine::Color dust;
        Color32 expected;
        const char* why;
    };
    // The particle image holds colour already multiplied by its alpha, so whatever colour exceeds
    // the alpha is pure light. In the first case 255 - 255 leaves no light and white coverage
    // becomes 255 x 0.6, 0.4, 0.2 = 153, 102, 51. In the second the excess is 191 - 64 = 127, and
    // 30 + 25.6 + 127 makes 183.
    const Case cases[] = {{Color32(0, 0, 0, 255), Color32(255, 255, 255, 255), engine::Color(0.6f, 0.4f, 0.2f, 1.0f),
                           Color32(153, 102, 51, 255), "full coverage in the dust colour"},
                          // 40 x 0.75 + 64 x 0.4 + 127.
                          {Color32(40, 40, 40, 255), Color32(191, 191, 191, 64), engine::Color(0.4f, 0.4f, 0.4f, 1.0f),
                           Color32(183, 183, 183, 255), "coverage 0.25 tinted, light 0.5 beyond it added as it is"}};
    for (const Case& c : cases) {
        const auto world = Flat(Width / 2, c.world);
        // The colour is the same everywhere, so the smaller width of this image has no effect on
        // the pixel tested.
        const auto particles = Flat(Width / 8, c.particles);
        const auto material = FrameBuffer("FrameBuffer/Normal", world.get());
        material->SetTexture("_ParticleTex", particles.get());
        material->SetColor("_DustColor", c.dust);
        DrawComposite(*material);
        SCOPED_TRACE(c.why);
        ExpectNear(ScreenPixel(80, 60), c.expected, 3);
    }
}

TEST_F(GlScreenShadersTest, AFrameWithoutTheWorldKeepsTheLastImageUnderTheUi) {
    const auto world = Columns(Width / 2, Height, {5, 30, 61});
    const auto material = FrameBuffer("FrameBuffer/Normal", world.get());
    DrawComposite(*material);
    const std::vector<Color32> drawn = renderer->ReadScreen(Width, Height);
    // Buffers that are swapped can bring back an older image a frame or two later, so one empty
    // frame would not be enough to show that the picture stays.
    for (int frame = 0; frame < 3; ++frame) {
        engine::DrawList empty;
        empty.endOfFrame = true;
        renderer->Submit(empty);
        EXPECT_EQ(renderer->ReadScreen(Width, Height), drawn) << "frame " << frame;
    }
}

TEST_F(GlScreenShadersTest, AMultisampledTargetIsResolvedBeforeItIsSampledAndItsEdgesAreSmoothed) {
    engine::RenderTexture::Descriptor descriptor;
    descriptor.width = Width / 2;
    descriptor.height = Height;
    descriptor.antiAliasing = 2;
    engine::RenderTexture target(descriptor);
    const auto white = Colored(engine::Color::White());
    // A tilted square, so its edges cross pixels part way.
    engine::Mesh diamond;
    // The square stands on its corner, listed clockwise as the camera sees it. At 2 m it reaches
    // 0.5 / 0.577 = 87 % of the half height, so the corners of the picture stay black.
    diamond.SetVertices({{0, -1, 0}, {-1, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    diamond.SetNormals({{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}});
    diamond.SetTriangles({0, 1, 2, 0, 2, 3});
    engine::CameraPass world = Pass(Width / 2, Height);
    world.target = &target;
    world.backgroundColor = engine::Color(0.0f, 0.0f, 0.0f, 1.0f);
    world.meshes.push_back(Item(diamond, *white, engine::Vector3(0, 0, 2)));
    const auto composite = FrameBuffer("FrameBuffer/Normal", &target);
    engine::CameraPass screen = Pass();
    screen.clearFlags = engine::CameraClearFlags::Depth;
    screen.meshes.push_back(Item(quad, *composite, engine::Vector3(0, 0, 1)));
    engine::DrawList list;
    // The pass that fills the target has to precede the one that samples it. Both go in one list,
    // so the renderer must resolve the samples between two passes of the same submit.
    list.passes.push_back(std::move(world));
    list.passes.push_back(std::move(screen));
    list.endOfFrame = true;
    renderer->Submit(list);

    ExpectNear(ScreenPixel(Width / 2, Height / 2), Color32(255, 255, 255, 255));
    ExpectNear(ScreenPixel(2, 2), Color32(0, 0, 0, 255));
    const std::vector<Color32> image = renderer->ReadTarget(target);
    // Without smoothing a pixel would be either 0 or 255. With two samples, an edge pixel that has
    // one of them covered comes out near 128, well inside these limits.
    const bool smoothed =
        std::any_of(image.begin(), image.end(), [](Color32 pixel) { return pixel.r > 20 && pixel.r < 235; });
    EXPECT_TRUE(smoothed) << "the diagonal edges hold partly covered pixels";
}

TEST_F(GlScreenShadersTest, ScreenParticlesKeepTheirCoverageInTheTargetsAlphaAndAdditiveOnesOnlyTheirLight) {
    // Plain blending weights the source alpha by itself, 0.5 x 0.5 x 255 = 64, and the colour
    // once, 0.5 x 255 = 128. The screen particle program has to store the alpha unweighted, 128,
    // so that a later composite knows the true coverage. The additive one leaves alpha at 0, and
    // the composite then takes all its colour as light.
    struct Case {
        const char* shader;
        int alpha;
        int red;
        const char* why;
    };
    // A white particle at alpha 0.5 on a clear target.
    const Case cases[] = {{"", 64, 128, "plain blending squares the alpha on a clear target"},
                          {"ScreenParticle", 128, 128, "the colour is premultiplied by the coverage"},
                          {"Particles/Additive", 0, 128, "light is added and never counts as coverage"}};
    for (const Case& c : cases) {
        auto material = Colored(engine::Color::White(), engine::Material::TransparentQueue);
        material->SetShaderName(c.shader);
        // The target starts at zero in all four channels, so what is read back is the particle's
        // own contribution.
        const Color32 middle =
            ParticleOverTarget(*material, {engine::Vector3(0, 0, 2), 3.0f, 0.0f, engine::Color(1.0f, 1.0f, 1.0f, 0.5f)},
                               engine::Color(0.0f, 0.0f, 0.0f, 0.0f));
        EXPECT_NEAR(middle.a, c.alpha, 2) << c.shader << ": " << c.why;
        EXPECT_NEAR(middle.r, c.red, 2) << c.shader << ": " << c.why;
    }
}

TEST_F(GlScreenShadersTest, AParticleShowsItsTileOfTheTextureSheet) {
    // A sheet of two tiles: black, then green.
    const auto sheet = Columns(2, 1, {1}, Color32(0, 255, 0, 255));
    auto material = Colored(engine::Color::White(), engine::Material::TransparentQueue);
    material->SetTexture("_MainTex", sheet.get());
    // The red background serves as a check: any red left in the middle would mean that the
    // particle did not cover it, which a black tile alone could not show through green.
    for (int tile : {0, 1}) {
        const Color32 middle =
            ParticleOverTarget(*material, {engine::Vector3(0, 0, 2), 3.0f, 0.0f, engine::Color::White(), tile},
                               engine::Color(1.0f, 0.0f, 0.0f, 1.0f), 2);
        EXPECT_EQ(middle.g, tile == 0 ? 0 : 255) << "tile " << tile;
        EXPECT_EQ(middle.r, 0) << "tile " << tile;
    }
}

TEST_F(GlScreenShadersTest, TheMotionBlurChangesNothingAtZeroAndSmearsABrightPointTowardTheCentre) {
    // A bright block left of the middle (screen columns 28 to 31) on black, through the composite, the blur over it.
    const auto world = Columns(Width / 2, Height, {14, 15});
    // The sharp picture is taken first, without the blur quad, as the reference for strength zero.
    const auto composite = FrameBuffer("FrameBuffer/Normal", world.get());
    DrawComposite(*composite);
    const std::vector<Color32> sharp = renderer->ReadScreen(Width, Height);
    auto blur = std::make_unique<engine::Material>();
    blur->SetShaderName("MotionBlur");
    blur->SetRenderQueue(engine::Material::TransparentQueue);
    // The blur samples the world image itself and not the screen, so it is given the same texture
    // as the composite.
    blur->SetTexture("_MainTex", world.get());
    const auto drawBoth = [&](float strength) {
        blur->SetFloat("_TurboVal", strength);
        engine::CameraPass pass = Pass();
        pass.clearFlags = engine::CameraClearFlags::Depth;
        // Both quads lie at the same depth, so the sort keys 1 and 2 say which goes on top: the
        // blur over the composite.
        pass.meshes.push_back(Item(quad, *composite, engine::Vector3(0, 0, 1), 1));
        pass.meshes.push_back(Item(quad, *blur, engine::Vector3(0, 0, 1), 2));
        engine::DrawList list;
        list.passes.push_back(std::move(pass));
        list.endOfFrame = true;
        renderer->Submit(list);
        return renderer->ReadScreen(Width, Height);
    };
    // At strength 0 the samples gathered by a pixel all fall on itself, and the picture must match
    // to the last bit.
    EXPECT_EQ(drawBoth(0.0f), sharp);
    const std::vector<Color32> smeared = drawBoth(0.3f);
    const auto at = [&smeared](int x) { return smeared[static_cast<std::size_t>((Height / 2) * Width + x)]; };
    // Each pixel gathers from itself toward the centre, so the block streaks outward.
    EXPECT_GT(at(25).r, 0) << "light streaks out beyond the block";
    // Column 25 lies outside the block and looks right, toward column 80, across columns 28 to 31,
    // so it picks up light. Column 35 is already past the block and finds only black on its way.
    // Column 29 mixes its own white with the black beyond column 31.
    EXPECT_EQ(at(35).r, 0) << "nothing reaches the centre's side";
    EXPECT_LT(at(29).r, 255) << "the block itself is dimmed";
}

TEST_F(GlScreenShadersTest, AnUnknownShaderNameIsDrawnLit) {
    const auto material = Colored(engine::Color(1.0f, 0.0f, 0.0f, 1.0f));
    material->SetShaderName("Nowhere/Shader");
    const std::unique_ptr<engine::Mesh> cube = Cube(1.0f);
    engine::CameraPass pass = Pass();
    // The light is flat, so the lit program shows the material's red unchanged; an item that was
    // dropped would leave the background colour.
    pass.meshes.push_back(Item(*cube, *material, engine::Vector3(0, 0, 3)));
    Draw(std::move(pass));
    ExpectNear(ScreenPixel(Width / 2, Height / 2), Color32(255, 0, 0, 255));
}

} // namespace
} // namespace gl_test
