#include "GlTest.h"

#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace gl_test {
namespace {

using engine::Color32;

// The frame-buffer programs drawn over the whole screen (160 x 120) from a quad, as a camera rig's final camera does.
class GlScreenShadersTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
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
                pixels[static_cast<std::size_t>(y * width + x)] = colour;
            }
        }
        image->SetPixels32(width, height, pixels);
        image->SetFilterMode(engine::FilterMode::Point);
        return image;
    }
    static std::unique_ptr<engine::Texture2D> Flat(int width, Color32 colour) {
        std::vector<int> all(static_cast<std::size_t>(width));
        for (int x = 0; x < width; ++x) {
            all[static_cast<std::size_t>(x)] = x;
        }
        return Columns(width, 1, all, colour);
    }
    std::unique_ptr<engine::Material> FrameBuffer(const char* shader, engine::Texture* world) {
        auto material = std::make_unique<engine::Material>();
        material->SetShaderName(shader);
        material->SetTexture("_MainTex", world);
        return material;
    }
    void DrawComposite(const engine::Material& material) {
        engine::CameraPass pass = Pass();
        pass.clearFlags = engine::CameraClearFlags::Depth;
        pass.meshes.push_back(Item(quad, material, engine::Vector3(0, 0, 1)));
        engine::DrawList list;
        list.passes.push_back(std::move(pass));
        list.endOfFrame = true;
        renderer->Submit(list);
    }

    engine::Mesh quad;
};

TEST_F(GlScreenShadersTest, AColumnOfTheHalfWidthImageIsTwoScreenPixelsWide) {
    const auto world = Columns(Width / 2, Height, {10, 11});
    const auto material = FrameBuffer("FrameBuffer/Normal", world.get());
    DrawComposite(*material);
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
    material->SetTextureScale("_ScanlineTex", engine::Vector2(Width * 0.25f, 1.0f));
    DrawComposite(*material);
    for (int x = 40; x < 48; ++x) {
        ExpectNear(ScreenPixel(x, 10), x % 4 < 2 ? Color32(200, 200, 200, 255) : Color32(164, 164, 164, 255));
    }
}

TEST_F(GlScreenShadersTest, HighGradesThroughItsRampAndTheTransitionFadesToBlack) {
    const auto world = Flat(Width / 2, Color32(128, 128, 128, 255));
    std::vector<Color32> grade(256);
    for (int i = 0; i < 256; ++i) {
        grade[static_cast<std::size_t>(i)] = Color32(static_cast<std::uint8_t>(255 - i), 40, 220, 255);
    }
    engine::Texture2D ramp(256, 1);
    ramp.SetPixels32(256, 1, grade);
    ramp.SetFilterMode(engine::FilterMode::Point);
    const auto high = FrameBuffer("FrameBuffer/High", world.get());
    high->SetTexture("_RampTex", &ramp);
    DrawComposite(*high);
    ExpectNear(ScreenPixel(80, 60), Color32(127, 40, 220, 255), 3);
    high->SetFloat("_Transition", 1.0f);
    DrawComposite(*high);
    ExpectNear(ScreenPixel(80, 60), Color32(0, 0, 0, 255), 0);
}

TEST_F(GlScreenShadersTest, ScreenParticlesLieOverTheWorldInTheDustColour) {
    const auto world = Flat(Width / 2, Color32(0, 0, 0, 255));
    const auto particles = Flat(Width / 8, Color32(255, 255, 255, 255));
    const auto material = FrameBuffer("FrameBuffer/Normal", world.get());
    material->SetTexture("_ParticleTex", particles.get());
    material->SetColor("_DustColor", engine::Color(0.6f, 0.4f, 0.2f, 1.0f));
    DrawComposite(*material);
    ExpectNear(ScreenPixel(80, 60), Color32(153, 102, 51, 255), 2);
}

TEST_F(GlScreenShadersTest, AFrameWithoutTheWorldKeepsTheLastImageUnderTheUi) {
    const auto world = Columns(Width / 2, Height, {5, 30, 61});
    const auto material = FrameBuffer("FrameBuffer/Normal", world.get());
    DrawComposite(*material);
    const std::vector<Color32> drawn = renderer->ReadScreen(Width, Height);
    for (int frame = 0; frame < 3; ++frame) {
        engine::DrawList empty;
        empty.endOfFrame = true;
        renderer->Submit(empty);
        EXPECT_EQ(renderer->ReadScreen(Width, Height), drawn) << "frame " << frame;
    }
}

TEST_F(GlScreenShadersTest, AnUnknownShaderNameIsDrawnLit) {
    const auto material = Colored(engine::Color(1.0f, 0.0f, 0.0f, 1.0f));
    material->SetShaderName("Nowhere/Shader");
    const std::unique_ptr<engine::Mesh> cube = Cube(1.0f);
    engine::CameraPass pass = Pass();
    pass.meshes.push_back(Item(*cube, *material, engine::Vector3(0, 0, 3)));
    Draw(std::move(pass));
    ExpectNear(ScreenPixel(Width / 2, Height / 2), Color32(255, 0, 0, 255));
}

} // namespace
} // namespace gl_test
