/*
 * Draws small hand-built camera passes through the GL renderer and checks chosen pixels of the
 * result against values worked out beforehand. The tests put meshes, lines, particles or a UI
 * batch into a pass, submit it, then read back the screen or a render target. The camera stands at
 * the origin looking along +z, so the z of a position is its distance from the eye. Draw items
 * hold addresses, which is why meshes and materials stay in local variables until the drawing is
 * done. Rows of a picture read back count from the bottom.
 */
#include "engine/backends/gl/GlTest.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

using engine::Color;
using engine::Color32;
using engine::Vector3;
using gl_test::GlTest;

const Color32 Red(255, 0, 0);
const Color32 Green(0, 255, 0);
// The fixture's clear colour 0.2, 0.4, 0.6 in bytes: 0.2 x 255 = 51, 0.4 x 255 = 102, 0.6 x 255 =
// 153.
const Color32 BackgroundPixel(51, 102, 153);

TEST_F(GlTest, BoxInFrontOfTheCameraCoversTheMiddleAndLeavesTheBackgroundElsewhere) {
    auto cube = Cube(1.0f);
    auto red = Colored(Color(1.0f, 0.0f, 0.0f, 1.0f));
    engine::CameraPass pass = Pass();
    // 1 m wide at 5 m with a 60 degree view: about a fifth of the height, in the middle.
    pass.meshes.push_back(Item(*cube, *red, Vector3(0.0f, 0.0f, 5.0f)));
    Draw(pass);
    // The near face lies at 4.5 m, so its half edge reaches 0.5 / 4.5 / 0.577 x 60 = 11.5 pixels
    // from the middle. An offset of 8 is therefore inside the box and 20 is outside it.
    ExpectNear(ScreenPixel(Width / 2, Height / 2), Red);
    ExpectNear(ScreenPixel(Width / 2 + 8, Height / 2 + 8), Red);
    ExpectNear(ScreenPixel(Width / 2 + 20, Height / 2), BackgroundPixel);
    ExpectNear(ScreenPixel(2, 2), BackgroundPixel);
    ExpectNear(ScreenPixel(Width - 3, Height - 3), BackgroundPixel);
}

TEST_F(GlTest, BoxOffToTheRightShowsOnTheRight) {
    auto cube = Cube(1.0f);
    auto red = Colored(Color(1.0f, 0.0f, 0.0f, 1.0f));
    engine::CameraPass pass = Pass();
    pass.meshes.push_back(Item(*cube, *red, Vector3(1.5f, 0.0f, 5.0f)));
    Draw(pass);
    // The box spans x = 1 to 2. Its leftmost visible edge is the far left one at 5.5 m, about 19
    // pixels right of the middle, so the middle itself stays clear.
    ExpectNear(ScreenPixel(Width / 2, Height / 2), BackgroundPixel);
    // x = 1.5 at 5 m: tan(angle) = 0.3 against tan(30) = 0.577 at the half-height edge.
    const int expectedX = Width / 2 + static_cast<int>(0.3f / 0.57735f * Height / 2.0f);
    ExpectNear(ScreenPixel(expectedX, Height / 2), Red);
}

TEST_F(GlTest, NearerBoxHidesTheFartherWhicheverIsDrawnFirst) {
    auto cube = Cube(1.0f);
    auto red = Colored(Color(1.0f, 0.0f, 0.0f, 1.0f));
    auto green = Colored(Color(0.0f, 1.0f, 0.0f, 1.0f));
    for (bool nearFirst : {true, false}) {
        engine::CameraPass pass = Pass();
        const auto nearItem = Item(*cube, *green, Vector3(0.0f, 0.0f, 4.0f), nearFirst ? 1 : 2);
        const auto farItem = Item(*cube, *red, Vector3(0.0f, 0.0f, 8.0f), nearFirst ? 2 : 1);
        // The vector holds the near box first in both rounds; only the sort keys swap. Green must
        // win either way, by depth and not by the order of drawing.
        pass.meshes = {nearItem, farItem};
        Draw(pass);
        ExpectNear(ScreenPixel(Width / 2, Height / 2), Green);
    }
}

TEST_F(GlTest, OpaqueBoxesNearToFarGiveThePictureOfFarToNearWithLessOverdraw) {
    auto cube = Cube(1.0f);
    auto red = Colored(Color(1.0f, 0.0f, 0.0f, 1.0f));
    auto green = Colored(Color(0.0f, 1.0f, 0.0f, 1.0f));
    auto blue = Colored(Color(0.0f, 0.0f, 1.0f, 1.0f));
    auto glass = Colored(Color(1.0f, 1.0f, 1.0f, 0.5f), engine::Material::TransparentQueue);
    const std::vector<std::pair<const engine::Material*, Vector3>> boxes = {
        {green.get(), {0.0f, 0.0f, 3.0f}}, {red.get(), {0.3f, 0.2f, 5.0f}}, {blue.get(), {-0.4f, -0.1f, 7.0f}}};
    // Switched on before the first draw, as the written pixel counts are read after each round.
    renderer->SetPixelCounting(true);
    std::vector<std::vector<Color32>> pictures;
    std::vector<std::int64_t> written;
    for (const bool nearFirst : {true, false}) {
        engine::CameraPass pass = Pass();
        for (const auto& [material, at] : boxes) {
            // The render system's key: near first within the opaque queue; painted far first for the reference.
            const float depth = nearFirst ? at.z : 100.0f - at.z;
            // For the reference picture the depths 3, 5, 7 turn into 97, 95, 93, so the ascending
            // sort below puts the farthest box first.
            pass.meshes.push_back(Item(*cube, *material, at, engine::RenderSystem::SortKey(2000, false, depth)));
        }
        // The glass keeps the same key in both rounds and comes after the opaque boxes. Blending
        // depends on what is already there, so the pictures could differ if its place changed.
        pass.meshes.push_back(Item(*cube, *glass, {0.2f, 0.0f, 2.0f}, engine::RenderSystem::SortKey(3000, true, 2.0f)));
        std::sort(pass.meshes.begin(), pass.meshes.end(),
                  [](const auto& a, const auto& b) { return a.sortKey < b.sortKey; });
        Draw(pass);
        pictures.push_back(renderer->ReadScreen(Width, Height));
        // Read before the next round submits its own pass. Each list holds a single pass, hence
        // index 0.
        written.push_back(renderer->Statistics().passes.at(0).PixelsWritten());
    }
    // Compared exactly, without a tolerance: the depth test must leave the same opaque surface at
    // each pixel whatever the order.
    EXPECT_TRUE(pictures[0] == pictures[1]) << "the same picture, pixel for pixel";
    EXPECT_LT(written[0], written[1]) << "the farther boxes fail the depth test where the nearer hide them";
}

TEST_F(GlTest, SunAndFogGiveTheColoursTheirFormulasGive) {
    auto cube = Cube(1.0f);
    auto red = Colored(Color(1.0f, 0.0f, 0.0f, 1.0f));
    // The fog keeps (10 - 5.5) / (10 - 2) = 0.5625 of the surface colour. Lit red is 255 x 0.8 =
    // 204, and fogged 204 x 0.5625 = 115, while the fog adds 255 x 0.4375 = 112 of blue. The light
    // comes first and the fog goes over the lit colour, so the blue is the same with and without
    // the sun.
    struct Case {
        const char* name;
        bool sun;
        bool fog;
        Color32 expected;
    };
    // The face the camera sees faces the sun: red x (ambient 0.2 + sun 0.6). In the fog, from 2 m to 10 m, its
    // middle at 5.5 m keeps 56.25 % of its colour over the fog's blue.
    const Case cases[] = {{"flat light", false, false, Red},
                          {"sun", true, false, Color32(204, 0, 0)},
                          {"fog", false, true, Color32(143, 0, 112)},
                          {"sun and fog", true, true, Color32(115, 0, 112)}};
    const engine::gl::GlLighting flat = renderer->Lighting();
    for (const Case& c : cases) {
        // Each case starts again from the flat light; otherwise the sun of the second case would
        // still shine in the third.
        engine::gl::GlLighting lighting = flat;
        if (c.sun) {
            lighting.ambient = Color(0.2f, 0.2f, 0.2f, 1.0f);
            lighting.lightColor = Color(0.6f, 0.6f, 0.6f, 1.0f);
            lighting.lightDirection = Vector3(0.0f, 0.0f, 1.0f);
        }
        // The fog's colour and range are set in every case, so the flag alone decides whether it
        // shows.
        lighting.fog = c.fog;
        lighting.fogColor = Color(0.0f, 0.0f, 1.0f, 1.0f);
        lighting.fogStart = 2.0f;
        lighting.fogEnd = 10.0f;
        renderer->SetLighting(lighting);
        engine::CameraPass pass = Pass();
        // With an edge of 1 the face toward the camera is half a metre nearer than the centre, at
        // 5.5 m.
        pass.meshes.push_back(Item(*cube, *red, Vector3(0.0f, 0.0f, 6.0f)));
        Draw(pass);
        SCOPED_TRACE(c.name);
        ExpectNear(ScreenPixel(Width / 2, Height / 2), c.expected);
    }
}

TEST_F(GlTest, UiSeenInPerspectiveBlendsItsColoursInPerspective) {
    // A quad on the floor of the view, red at its near edge 2 m away, green at its far edge at 6 m. Halfway up the
    // screen between the edges lies a quarter of the way into the quad: three quarters red.
    engine::CameraPass pass = Pass();
    engine::UiBatch floor;
    const Color32 red(255, 0, 0, 255);
    const Color32 green(0, 255, 0, 255);
    // The corners run bottom left, top left, top right, bottom right. Blending evenly across the
    // screen would give about (128, 127, 0) at the pixel tested below, far from the 192, 63 of a
    // blend that takes depth into account.
    floor.AddQuad({{-1.0f, -1.0f, 2.0f}, {}, red}, {{-1.0f, 1.0f, 6.0f}, {}, green}, {{1.0f, 1.0f, 6.0f}, {}, green},
                  {{1.0f, -1.0f, 2.0f}, {}, red});
    pass.uiBatches.push_back(floor);
    Draw(pass);
    // The edges show at rows 8 and 77; the row 42 centre lies 49.74 % up, 24.8 % into the quad.
    ExpectNear(ScreenPixel(Width / 2, 42), Color32(192, 63, 0));
}

TEST_F(GlTest, TransparentQueueBlendsOverWhatIsBehind) {
    auto cube = Cube(1.0f);
    auto red = Colored(Color(1.0f, 0.0f, 0.0f, 1.0f));
    auto glass = Colored(Color(0.0f, 0.0f, 1.0f, 0.5f), engine::Material::TransparentQueue);
    engine::CameraPass pass = Pass();
    pass.meshes.push_back(Item(*cube, *red, Vector3(0.0f, 0.0f, 8.0f), 1));
    pass.meshes.push_back(Item(*cube, *glass, Vector3(0.0f, 0.0f, 4.0f), 2));
    Draw(pass);
    // Half of red and half of blue, for one layer of glass. If the back of the glass cube blended
    // too, red would fall to about 64. The next pixel, 12 to the right, is past the red box (about
    // 7 pixels) but within the glass (about 15): 51 / 2 = 26, 102 / 2 = 51, 153 / 2 + 128 = 204.
    ExpectNear(ScreenPixel(Width / 2, Height / 2), Color32(128, 0, 128), 3);
    // Where only the glass covers the background.
    ExpectNear(ScreenPixel(Width / 2 + 12, Height / 2), Color32(26, 51, 204), 3);
}

TEST_F(GlTest, RenderTargetIsDrawnIntoAndReadBack) {
    engine::RenderTexture::Descriptor descriptor;
    descriptor.width = 64;
    descriptor.height = 32;
    descriptor.depthBits = 24;
    engine::RenderTexture target(descriptor);
    auto cube = Cube(1.0f);
    auto green = Colored(Color(0.0f, 1.0f, 0.0f, 1.0f));
    engine::CameraPass pass = Pass(64, 32);
    pass.target = &target;
    pass.meshes.push_back(Item(*cube, *green, Vector3(0.0f, 0.0f, 3.0f)));
    Draw(pass);
    const std::vector<Color32> pixels = renderer->ReadTarget(target);
    // Stops the test before the indexing below could run past a picture of the wrong size.
    ASSERT_EQ(pixels.size(), 64u * 32u);
    // Row 16, column 32: the middle of the 64 x 32 target, whose row length is its own width and
    // not the screen's.
    ExpectNear(pixels[16 * 64 + 32], Green);
    ExpectNear(pixels[0], BackgroundPixel);
}

TEST_F(GlTest, LinesAndParticlesDrawWithTheirVertexColours) {
    engine::CameraPass pass = Pass();
    engine::LineDrawItem line;
    line.points = {Vector3(-3.0f, 0.0f, 5.0f), Vector3(3.0f, 0.0f, 5.0f)};
    line.startWidth = line.endWidth = 0.3f;
    line.startColor = line.endColor = Color(1.0f, 1.0f, 0.0f, 1.0f);
    pass.lines.push_back(line);
    engine::ParticleDrawItem particles;
    particles.particles.push_back({Vector3(0.0f, 1.5f, 5.0f), 0.8f, 45.0f, Color(0.0f, 1.0f, 0.0f, 1.0f)});
    pass.particles.push_back(particles);
    Draw(pass);
    // At 5 m the line is about 6 pixels thick and reaches 62 pixels to each side, so the middle
    // and the point 40 to the left both lie on it. The particle's centre, 1.5 up, lands 0.3 /
    // 0.577 x 60 = 31 rows above the middle.
    ExpectNear(ScreenPixel(Width / 2, Height / 2), Color32(255, 255, 0));
    ExpectNear(ScreenPixel(Width / 2 - 40, Height / 2), Color32(255, 255, 0));
    ExpectNear(ScreenPixel(Width / 2, Height / 2 + 31), Green);
}

TEST_F(GlTest, MeshChangedAfterItsFirstDrawIsUploadedAgain) {
    auto mesh = Cube(1.0f);
    auto red = Colored(Color(1.0f, 0.0f, 0.0f, 1.0f));
    engine::CameraPass pass = Pass();
    pass.meshes.push_back(Item(*mesh, *red, Vector3(0.0f, 0.0f, 5.0f)));
    Draw(pass);
    ExpectNear(ScreenPixel(Width / 2, Height / 2), Red);
    // The pass is not rebuilt: its item points at the mesh, so the second draw must notice the new
    // vertices by itself. Moved by 1.5, the box leaves the middle of the screen and a stale copy
    // would still show red there.
    std::vector<Vector3> moved = mesh->Vertices();
    for (Vector3& vertex : moved) {
        vertex.x += 1.5f;
    }
    ASSERT_TRUE(mesh->SetVertices(moved));
    Draw(pass);
    ExpectNear(ScreenPixel(Width / 2, Height / 2), BackgroundPixel);
}

} // namespace
