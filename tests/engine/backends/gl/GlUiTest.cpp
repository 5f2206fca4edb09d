/*
 * Lays out real widgets under a UI root, runs a frame and compares the screen with what the
 * layout, clipping and blending should give. The fixture builds the root, its camera and one
 * panel; tests hang quads, sprites or labels beneath them, call RunFrames and only then look at
 * pixels, the root's draw list or the renderer's counters. A change to a widget shows after the
 * next RunFrames. Atlases, textures, meshes and materials are handed to the components as bare
 * pointers, so the test or the fixture owns them while frames are run.
 */
#include "engine/backends/gl/GlEngineTest.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Image.h"
#include "engine/ui/UIAtlas.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITexture.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::Color;
using engine::Color32;
using engine::Vector2;
using engine::Vector3;

const Color32 BackgroundPixel(51, 102, 153);

// The widget kit drawn through the render system: a UI root with its camera over the window, one UI unit a pixel
// (the root is as many units high as the window), UI point (0, 0) in the middle of the screen.
class GlUiTest : public gl_test::GlEngineTest {
protected:
    void SetUp() override {
        GlEngineTest::SetUp();
        // The base may have stopped early without an engine to build in, and its return does not
        // end this method.
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        engine::SceneObject& rootObject = engine::SceneObject::Create("UI Root");
        root = &rootObject.AddComponent<engine::UIRoot>();
        // Makes the root 120 units high on a window 120 pixels high, the one unit per pixel that
        // the positions in the tests count on.
        root->SetManualHeight(Height);
        uiCamera = &rootObject.AddComponent<engine::Camera>();
        uiCamera->SetClearFlags(engine::CameraClearFlags::SolidColor);
        uiCamera->SetBackgroundColor(Background);
        rootObject.AddComponent<engine::UICamera>();
        panel = &Child(rootObject, "Panel").AddComponent<engine::UIPanel>();
    }

    static engine::SceneObject& Child(engine::SceneObject& parent, std::string name) {
        engine::SceneObject& child = engine::SceneObject::Create(std::move(name));
        child.GetTransform().SetParent(&parent.GetTransform(), false);
        return child;
    }

    // No texture is set, so the widget shows its plain colour. `at` is the centre: 60 wide at x =
    // 0 covers -30 to 30.
    engine::UITexture& Quad(engine::SceneObject& parent, Vector2 at, int width, int height, Color color) {
        engine::SceneObject& object = Child(parent, "Quad");
        object.GetTransform().SetLocalPosition({at.x, at.y});
        auto& quad = object.AddComponent<engine::UITexture>();
        quad.SetDimensions(width, height);
        quad.SetColor(color);
        return quad;
    }

    // The pixel that holds the UI point.
    Color32 PixelAt(Vector2 ui) {
        // The middle of the screen is (80, 60), so UI point (29.5, 19.5) lies in pixel (109, 79).
        // Tests use half units to hit pixel centres. The point has to lie on the window, since the
        // result is used as an index.
        const int x = static_cast<int>(std::floor(ui.x + Width / 2.0f));
        const int y = static_cast<int>(std::floor(ui.y + Height / 2.0f));
        return shared->ReadScreen(Width, Height)[static_cast<std::size_t>(y * Width + x)];
    }

    // An atlas of one 8 x 8 sprite: a 2-pixel red border around a green centre, border widths 2.
    static std::unique_ptr<engine::UIAtlas> FramedAtlas() {
        std::vector<std::uint8_t> rgba;
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                // Columns and rows 0, 1, 6 and 7 are red, which leaves a green centre of 4 x 4
                // texels.
                const bool border = x < 2 || y < 2 || x >= 6 || y >= 6;
                rgba.insert(rgba.end(), {std::uint8_t(border ? 255 : 0), std::uint8_t(border ? 0 : 255), 0, 255});
            }
        }
        auto image = std::make_unique<engine::Image>(8, 8, std::move(rgba), "Framed");
        engine::UISpriteData frame{"Frame", 0, 0, 8, 8, 2, 2, 2, 2};
        return engine::UIAtlas::FromImage(std::move(image), {frame});
    }

    // A scene camera before the UI's, clearing to black, and a red box in the middle of its view.
    void AddSceneBehind() {
        // Kept in the fixture and not in locals, because the box's components point at both after
        // this method has returned.
        cube = Cube(1.0f);
        red = Colored(Color(1.0f, 0.0f, 0.0f, 1.0f));
        auto& sceneCamera = engine::SceneObject::Create("Scene Camera").AddComponent<engine::Camera>();
        sceneCamera.SetClearFlags(engine::CameraClearFlags::SolidColor);
        sceneCamera.SetBackgroundColor(Color(0.0f, 0.0f, 0.0f, 1.0f));
        engine::SceneObject& box = engine::SceneObject::Create("Box");
        box.GetTransform().SetPosition({0.0f, 0.0f, 3.0f});
        box.AddComponent<engine::MeshFilter>().SetSharedMesh(cube.get());
        box.AddComponent<engine::MeshRenderer>().SetSharedMaterial(red.get());
    }

    std::unique_ptr<engine::Mesh> cube;
    std::unique_ptr<engine::Material> red;
    // These three point to components that belong to their scene objects. They stay null if SetUp
    // returned early.
    engine::UIRoot* root = nullptr;
    engine::Camera* uiCamera = nullptr;
    engine::UIPanel* panel = nullptr;
};

TEST_F(GlUiTest, LabelGlyphsAppearWhereTheLayoutPutsThem) {
    engine::SceneObject& object = Child(panel->GetSceneObject(), "Label");
    object.GetTransform().SetLocalPosition({-10.0f, 5.0f});
    auto& label = object.AddComponent<engine::UILabel>();
    // Placed by its top-left corner, on whole pixels whatever the text's size.
    label.SetPivot(engine::UIPivot::TopLeft);
    label.SetFontSize(24);
    label.SetOverflow(engine::UILabel::Overflow::ResizeFreely);
    label.SetText("Hi");
    ASSERT_TRUE(label.Font()->HasFontFile()) << "DejaVu Sans is installed by scripts/setup";
    RunFrames(1);

    // Each glyph quad of the draw list shows its bitmap from the glyph atlas, texel for pixel, over the background;
    // between and around the quads there is only background.
    const engine::UiBatch& batch = root->DrawList().batches.at(0);
    // Four vertices for each glyph. The loop below indexes up to vertex 6, so a wrong count has to
    // stop the test here.
    ASSERT_EQ(batch.vertices.size(), 8u) << "two glyphs";
    const engine::Image& atlas = label.Font()->AtlasImage();
    const std::vector<Color32> screen = shared->ReadScreen(Width, Height);
    std::vector<bool> covered(screen.size(), false);
    int inked = 0;
    for (std::size_t quad = 0; quad < 2; ++quad) {
        // Within a glyph the corners go clockwise from the bottom left, so 0 and 2 are opposite
        // corners and give the whole rectangle.
        const engine::UiVertex& bottomLeft = batch.vertices[quad * 4];
        const engine::UiVertex& topRight = batch.vertices[quad * 4 + 2];
        // UI coordinates start in the middle of the screen and pixels at its lower left corner,
        // hence the shift by 80 and 60. Rounding removes float noise from edges that lie on whole
        // pixels.
        const int left = static_cast<int>(std::lround(bottomLeft.position.x + Width / 2.0f));
        const int bottom = static_cast<int>(std::lround(bottomLeft.position.y + Height / 2.0f));
        const int right = static_cast<int>(std::lround(topRight.position.x + Width / 2.0f));
        const int top = static_cast<int>(std::lround(topRight.position.y + Height / 2.0f));
        const int atlasLeft = static_cast<int>(std::lround(bottomLeft.uv.x * atlas.Width()));
        // Texture v grows upward while the atlas image counts its rows from the top, so the top
        // edge v becomes the row 1 - v.
        const int atlasTop = static_cast<int>(std::lround((1.0f - topRight.uv.y) * atlas.Height()));
        for (int y = bottom; y < top; ++y) {
            for (int x = left; x < right; ++x) {
                // The low byte of the atlas pixel is taken as the glyph's coverage. The row is
                // turned over again: the highest screen row, y = top - 1, reads the glyph's first
                // atlas row.
                const int coverage =
                    static_cast<int>(atlas.PixelAt(atlasLeft + x - left, atlasTop + (top - 1 - y)) & 0xff);
                const auto blend = [coverage](int background) {
                    // White text over the background in integers, with 127 added to round to the
                    // nearest. Coverage 0 returns the background and 255 returns 255; coverage 128
                    // over 51 gives 39244 / 255 = 153.
                    return static_cast<std::uint8_t>((background * (255 - coverage) + 255 * coverage + 127) / 255);
                };
                const Color32 expected(blend(51), blend(102), blend(153));
                ExpectNear(screen[static_cast<std::size_t>(y * Width + x)], expected, 3);
                covered[static_cast<std::size_t>(y * Width + x)] = true;
                // Counts the strongly covered pixels. An empty atlas would match an empty screen
                // in the comparison above, and this count is what rules it out.
                inked += coverage > 128 ? 1 : 0;
            }
        }
    }
    EXPECT_GT(inked, 40) << "the letters are drawn, not just their background";
    int stray = 0;
    for (std::size_t i = 0; i < screen.size(); ++i) {
        const Color32 pixel = screen[i];
        // Compared exactly, since nothing may touch a pixel outside the glyph rectangles, not even
        // by one level.
        stray += !covered[i] && !(pixel == BackgroundPixel) ? 1 : 0;
    }
    EXPECT_EQ(stray, 0) << "pixels drawn outside the glyphs";
}

TEST_F(GlUiTest, SlicedSpriteKeepsItsBordersAtTwoSizes) {
    const auto atlas = FramedAtlas();
    auto& sprite = Child(panel->GetSceneObject(), "Frame").AddComponent<engine::UISprite>();
    sprite.SetAtlas(atlas.get());
    sprite.SetSpriteName("Frame");
    sprite.SetType(engine::UISprite::Type::Sliced);
    const Color32 red(255, 0, 0);
    const Color32 green(0, 255, 0);
    // The same sprite is resized between frames, so the second round also shows that the geometry
    // is rebuilt for new dimensions.
    for (const auto& [width, height] : {std::pair{40, 30}, std::pair{100, 80}}) {
        sprite.SetDimensions(width, height);
        RunFrames(1);
        const float halfWidth = width / 2.0f;
        const float halfHeight = height / 2.0f;
        // Both border pixels at each edge are red, the first pixel inside them green, whatever the size.
        for (const float inset : {0.5f, 1.5f}) {
            // At 40 wide the left edge is at -20, so the insets 0.5 and 1.5 are the centres of the
            // first two pixels.
            ExpectNear(PixelAt({-halfWidth + inset, 0.0f}), red);
            ExpectNear(PixelAt({halfWidth - inset, 0.0f}), red);
            ExpectNear(PixelAt({0.0f, -halfHeight + inset}), red);
            ExpectNear(PixelAt({0.0f, halfHeight - inset}), red);
        }
        // A few pixels in, the centre shows: the border was not stretched with the sprite.
        for (const Vector2 inside : {Vector2{-halfWidth + 6.5f, 0.0f}, Vector2{halfWidth - 6.5f, 0.0f},
                                     Vector2{0.0f, -halfHeight + 6.5f}, Vector2{0.0f, halfHeight - 6.5f}}) {
            const Color32 pixel = PixelAt(inside);
            // Had the 8 texels simply been stretched, the border would be 40 x 2 / 8 = 10 pixels
            // wide and red would show here. Pure green is not demanded: at 80 high a centre texel
            // covers 19 pixels, so 4.5 pixels past the border filtering still mixes in about a
            // quarter of red.
            EXPECT_GT(pixel.g, pixel.r) << width << "x" << height << " at " << inside.x << ", " << inside.y;
        }
        ExpectNear(PixelAt({0.0f, 0.0f}), green);
        // Half a unit beyond the edge is the first pixel outside, which must be untouched.
        ExpectNear(PixelAt({-halfWidth - 0.5f, 0.0f}), BackgroundPixel);
        ExpectNear(PixelAt({0.0f, halfHeight + 0.5f}), BackgroundPixel);
    }
}

TEST_F(GlUiTest, ClippedPanelHidesWhatIsOutsideAndFadesItsSoftEdge) {
    panel->clipping = engine::UIPanel::Clipping::SoftClip;
    // Centre and size: the clip runs from -30 to 30 across and from -20 to 20 up. The quad is
    // larger on all sides, so any edge seen is the clip's.
    panel->baseClipRegion = {0.0f, 0.0f, 60.0f, 40.0f};
    panel->clipSoftness = {0.0f, 0.0f};
    Quad(panel->GetSceneObject(), {0.0f, 0.0f}, 140, 100, Color::White());
    RunFrames(1);
    ExpectNear(PixelAt({0.0f, 0.0f}), Color32(255, 255, 255));
    // 29.5 and 30.5 are the last pixel inside and the first outside, so the hard edge is held to
    // the exact pixel.
    ExpectNear(PixelAt({29.5f, 19.5f}), Color32(255, 255, 255));
    ExpectNear(PixelAt({30.5f, 0.0f}), BackgroundPixel);
    ExpectNear(PixelAt({0.0f, -20.5f}), BackgroundPixel);
    ExpectNear(PixelAt({-50.0f, 40.0f}), BackgroundPixel);

    // A soft band of 10 units: the pixel whose centre is 5.5 units inside the edge shows 55 % of the quad.
    panel->clipSoftness = {10.0f, 10.0f};
    RunFrames(1);
    // 24.5 is 30 - 5.5, so 5.5 / 10 = 0.55 of white lies over the background: 51 + 0.55 x 204 =
    // 163, 102 + 0.55 x 153 = 186, 153 + 0.55 x 102 = 209.
    ExpectNear(PixelAt({24.5f, 0.0f}), Color32(163, 186, 209), 3);
    ExpectNear(PixelAt({0.0f, 0.0f}), Color32(255, 255, 255));
}

TEST_F(GlUiTest, AClippedPanelWritesNoPixelOutsideItsClip) {
    panel->clipping = engine::UIPanel::Clipping::SoftClip;
    panel->baseClipRegion = {0.0f, 0.0f, 60.0f, 40.0f};
    panel->clipSoftness = {0.0f, 0.0f};
    Quad(panel->GetSceneObject(), {0.0f, 0.0f}, 140, 100, Color(1.0f, 1.0f, 1.0f, 0.5f));
    // Wholly outside the clip: not drawn at all.
    Quad(panel->GetSceneObject(), {60.0f, 45.0f}, 20, 20, Color::White());
    // The counters are needed from the frame that follows, so counting is turned on before it
    // runs.
    shared->SetPixelCounting(true);
    RunFrames(1);
    const std::vector<Color32> screen = shared->ReadScreen(Width, Height);
    int changedOutside = 0;
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            // The clip in pixels, lower bound included and upper excluded: columns 50 to 109 and
            // rows 40 to 79, which is 60 x 40.
            const bool inside =
                x >= Width / 2 - 30 && x < Width / 2 + 30 && y >= Height / 2 - 20 && y < Height / 2 + 20;
            changedOutside += !inside && !(screen[static_cast<std::size_t>(y * Width + x)] == BackgroundPixel) ? 1 : 0;
        }
    }
    EXPECT_EQ(changedOutside, 0);
    // The picture alone would not show work that leaves no trace, such as pixels rejected late.
    // The count does: 2400, with nothing added by the second quad.
    EXPECT_EQ(shared->Statistics().passes.at(0).PixelsWritten(), 60 * 40) << "each pixel of the clip once, none else";
}

TEST_F(GlUiTest, AMenuCoveredByAnOpaqueScreenIsNotDrawn) {
    AddSceneBehind();
    uiCamera->SetDepth(10.0f);
    // Clears depth only, so without a cover the scene would show around and through the half
    // transparent menu quad.
    uiCamera->SetClearFlags(engine::CameraClearFlags::Depth);
    Quad(panel->GetSceneObject(), {0.0f, 0.0f}, 40, 40, Color(0.0f, 0.0f, 1.0f, 0.5f));
    engine::SceneObject& coverObject = Child(root->GetSceneObject(), "Cover");
    // Depth 1 puts this panel above the fixture's own, so the full-screen green quad hides the
    // menu as well as the scene.
    coverObject.AddComponent<engine::UIPanel>().SetDepth(1);
    Quad(coverObject, {0.0f, 0.0f}, Width, Height, Color(0.0f, 1.0f, 0.0f, 1.0f));
    Quad(coverObject, {20.0f, 0.0f}, 10, 10, Color(1.0f, 1.0f, 1.0f, 1.0f));
    shared->SetPixelCounting(true);
    RunFrames(1);
    ExpectNear(PixelAt({0.0f, 0.0f}), Color32(0, 255, 0));
    ExpectNear(PixelAt({-60.0f, 50.0f}), Color32(0, 255, 0));
    ExpectNear(PixelAt({20.0f, 0.0f}), Color32(255, 255, 255));
    const engine::gl::GlStatistics& statistics = shared->Statistics();
    // The scene camera's pass comes first and the UI camera's second, because the UI camera was
    // given the greater depth.
    ASSERT_EQ(statistics.passes.size(), 2u);
    EXPECT_TRUE(statistics.passes[0].covered);
    EXPECT_EQ(statistics.passes[0].PixelsWritten(), 0) << "the scene beneath the cover";
    // 160 x 120 + 100 = 19300. The blue menu quad would add its 40 x 40 = 1600 pixels if it were
    // still drawn beneath the cover.
    EXPECT_EQ(statistics.passes[1].PixelsWritten(), Width * Height + 10 * 10) << "the cover and what lies on it";
}

TEST_F(GlUiTest, AStaticMenusSecondFrameUploadsNothing) {
    const auto atlas = FramedAtlas();
    auto& sprite = Child(panel->GetSceneObject(), "Frame").AddComponent<engine::UISprite>();
    sprite.SetAtlas(atlas.get());
    sprite.SetSpriteName("Frame");
    sprite.SetType(engine::UISprite::Type::Sliced);
    Quad(panel->GetSceneObject(), {30.0f, 0.0f}, 10, 10, Color::White());
    RunFrames(1);
    EXPECT_GT(shared->Statistics().uploads, 0);
    RunFrames(1);
    // Nothing changed between the two frames, so the buffers and textures sent in the first must
    // serve the second. The counter covers one frame; otherwise the uploads of the first would
    // still be in it.
    EXPECT_EQ(shared->Statistics().uploads, 0);
    EXPECT_GT(shared->UiDrawCalls(), 0) << "drawn all the same";
    ExpectNear(PixelAt({0.0f, 0.0f}), Color32(0, 255, 0));
}

TEST_F(GlUiTest, FadedPanelBlendsOverWhatIsBehind) {
    Quad(panel->GetSceneObject(), {0.0f, 0.0f}, 60, 60, Color(1.0f, 0.0f, 0.0f, 1.0f));
    engine::SceneObject& overObject = Child(root->GetSceneObject(), "Faded");
    auto& over = overObject.AddComponent<engine::UIPanel>();
    over.SetDepth(1);
    over.SetAlpha(0.5f);
    // Half transparent itself, in a half transparent panel: a quarter of it shows.
    Quad(overObject, {20.0f, 0.0f}, 60, 20, Color(0.0f, 0.0f, 1.0f, 0.5f));
    Quad(overObject, {0.0f, -40.0f}, 20, 20, Color(0.0f, 1.0f, 0.0f, 1.0f));
    RunFrames(1);
    ExpectNear(PixelAt({-20.0f, 20.0f}), Color32(255, 0, 0));
    // The blue quad weighs 0.5 x 0.5 = 0.25 here: red 255 x 0.75 = 191, blue 255 x 0.25 = 64.
    ExpectNear(PixelAt({0.0f, 0.0f}), Color32(191, 0, 64), 3);
    // At x = 45 the blue quad reaches past the red one, which ends at 30, so it lies over the
    // background: 51 x 0.75 = 38, 102 x 0.75 = 76, 153 x 0.75 + 64 = 179.
    ExpectNear(PixelAt({45.0f, 0.0f}), Color32(38, 76, 179), 3);
    // This quad is opaque itself, so the panel's 0.5 alone counts: 102 / 2 + 255 / 2 = 179 in
    // green.
    ExpectNear(PixelAt({0.0f, -40.0f}), Color32(26, 179, 77), 3);
}

TEST_F(GlUiTest, SeeThroughTexelsBleedNoColourWhenFiltered) {
    // An opaque white texel beside a clear red one, stretched: the blend between them fades white to nothing, never
    // to pink.
    auto image = std::make_unique<engine::Texture2D>(2, 1);
    ASSERT_TRUE(image->SetPixels32(2, 1, {Color32(255, 255, 255, 255), Color32(255, 0, 0, 0)}));
    // Clamping keeps the filter from reaching around the image and mixing its opposite edges.
    image->SetWrapMode(engine::TextureWrapMode::Clamp);
    auto& quad = Quad(panel->GetSceneObject(), {0.0f, 0.0f}, 80, 20, Color::White());
    quad.SetTexture(image.get());
    RunFrames(1);
    // Halfway between the two texels. Filtering colour and alpha apart would give (255, 128, 128)
    // at half alpha, and green would end near 115 instead of 178.
    const Color32 middle = PixelAt({0.5f, 0.0f});
    // Half white over the background.
    ExpectNear(middle, Color32(153, 178, 204), 4);
}

TEST_F(GlUiTest, UiCameraDrawsOverTheSceneCamera) {
    AddSceneBehind();
    // The UI camera after the scene's, keeping its colour and clearing only depth.
    uiCamera->SetDepth(10.0f);
    uiCamera->SetClearFlags(engine::CameraClearFlags::Depth);
    Quad(panel->GetSceneObject(), {-6.0f, 0.0f}, 4, 4, Color(0.0f, 1.0f, 0.0f, 1.0f));
    RunFrames(1);
    // The green quad covers -8 to -4 only. To its right the scene's red box shows through, and in
    // the corner the black that the scene camera cleared to, so the UI pass has kept the colour
    // beneath it.
    ExpectNear(PixelAt({-6.0f, 0.0f}), Color32(0, 255, 0));
    ExpectNear(PixelAt({6.0f, 0.0f}), Color32(255, 0, 0));
    ExpectNear(PixelAt({-70.0f, 50.0f}), Color32(0, 0, 0));
}

TEST_F(GlUiTest, NeighbouringBatchesThatDrawAlikeTakeOneCall) {
    // Two panels of plain quads: two batches of the kit, one draw for the back end.
    Quad(panel->GetSceneObject(), {-20.0f, 0.0f}, 10, 10, Color::White());
    engine::SceneObject& secondObject = Child(root->GetSceneObject(), "Second");
    secondObject.AddComponent<engine::UIPanel>().SetDepth(1);
    Quad(secondObject, {20.0f, 0.0f}, 10, 10, Color::White());
    RunFrames(1);
    // The draw list still holds the panels' two batches; the joining happens in the renderer. The
    // pixel checks below make sure that neither quad is lost by it.
    EXPECT_EQ(root->DrawList().batches.size(), 2u);
    EXPECT_EQ(shared->UiDrawCalls(), 1);
    ExpectNear(PixelAt({-20.0f, 0.0f}), Color32(255, 255, 255));
    ExpectNear(PixelAt({20.0f, 0.0f}), Color32(255, 255, 255));
}

TEST_F(GlUiTest, TextOnAScaledUiIsDrawnAtTheScreensPixels) {
    // Half as many UI units as pixels: glyphs come from bitmaps twice the font size, one texel a pixel.
    root->SetManualHeight(Height / 2);
    engine::SceneObject& object = Child(panel->GetSceneObject(), "Label");
    auto& label = object.AddComponent<engine::UILabel>();
    label.SetPivot(engine::UIPivot::TopLeft);
    label.SetFontSize(12);
    label.SetOverflow(engine::UILabel::Overflow::ResizeFreely);
    label.SetText("H");
    RunFrames(1);
    const engine::UiBatch& batch = root->DrawList().batches.at(0);
    // One glyph, so the vertices 0 and 2 used below are its opposite corners.
    ASSERT_EQ(batch.vertices.size(), 4u);
    // The root is 60 units high on 120 pixels, so a unit is 2 pixels and the width in units is
    // doubled.
    const float quadPixels = (batch.vertices[2].position.x - batch.vertices[0].position.x) * 2.0f;
    const float texels = (batch.vertices[2].uv.x - batch.vertices[0].uv.x) * label.Font()->AtlasImage().Width();
    EXPECT_NEAR(quadPixels, texels, 0.01f);
    // Font size 12 at two pixels a unit calls for the size 24 bitmap. A size 12 bitmap stretched
    // to the same place would have about half as many texels as pixels.
    const float large = label.Font()->GetGlyph(U'H', 24, false, false).width;
    EXPECT_FLOAT_EQ(texels, large);
}

} // namespace
