/*
 * Boots the engine, opens a hidden window, creates a GL renderer on it and gives the tests helpers
 * to build and check pictures. The usual path is Cube and Colored for the content, Item to place
 * it, Pass for the camera, Draw to submit, and ScreenPixel with ExpectNear to compare. SetUp has
 * to finish before anything is drawn. The pass and item helpers are static and only fill in plain
 * data, so a test may change any field before it submits.
 */
#pragma once

#include "engine/backends/gl/GlRenderer.h"
#include "engine/backends/sdl/SdlWindow.h"
#include "engine/backends/support/XvfbDisplay.h"
#include "engine/math/Color32.h"
#include "engine/render/DrawList.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace gl_test {

// A booted engine with a hidden window on a virtual display and the GL back end drawing into it on Mesa's software
// rasteriser. The light is flat (ambient white, no sun), so a surface shows its material's colour exactly.
class GlTest : public testing_support::EngineTest {
protected:
    // Tests are written for this size with fixed pixels and rows, such as (80, 60), so another
    // size means working out their expected places again.
    static constexpr int Width = 160;
    static constexpr int Height = 120;

    void SetUp() override {
        REQUIRE_XVFB();
        EngineTest::SetUp();
        engine::sdl::SdlWindow::Settings settings;
        settings.hidden = true;
        settings.vsync = false;
        settings.width = Width;
        settings.height = Height;
        std::string error;
        window = engine::sdl::SdlWindow::Open(settings, error);
        ASSERT_TRUE(window) << error;
        // The renderer comes after the window, since GL calls need the context that belongs to it.
        renderer = engine::gl::GlRenderer::Create(error);
        ASSERT_TRUE(renderer) << error;
        engine::gl::GlLighting flat;
        flat.ambient = engine::Color::White();
        flat.lightColor = engine::Color(0.0f, 0.0f, 0.0f, 1.0f);
        renderer->SetLighting(flat);
    }

    void TearDown() override {
        // The renderer goes first, while the window's GL context still exists to release its
        // objects. TearDown also runs when SetUp was skipped or failed, so both pointers may be
        // null and the engine may not have been booted.
        renderer.reset();
        window.reset();
        if (engine::Engine::IsBooted()) {
            EngineTest::TearDown();
        }
    }

    // A camera at the origin looking along the world's forward (+z), clearing to the background colour.
    static engine::CameraPass Pass(int width = Width, int height = Height) {
        engine::CameraPass pass;
        // Camera space looks along -z, so z changes sign: a point 5 m ahead in the world is at z =
        // -5 for the projection.
        pass.worldToCamera = engine::Matrix4x4::Scale(engine::Vector3(1.0f, 1.0f, -1.0f));
        pass.pixelRect = engine::Rect(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height));
        // The cast makes this a float division; 160 / 120 in integers would give an aspect of 1
        // instead of 1.333.
        pass.projection = engine::Matrix4x4::Perspective(60.0f, static_cast<float>(width) / height, 0.1f, 100.0f);
        pass.clearFlags = engine::CameraClearFlags::SolidColor;
        pass.backgroundColor = Background;
        return pass;
    }

    // A cube of the given edge centred on the origin, each face clockwise seen from outside.
    static std::unique_ptr<engine::Mesh> Cube(float edge) {
        using engine::Vector3;
        const float h = edge / 2.0f;
        std::vector<Vector3> vertices;
        std::vector<Vector3> normals;
        std::vector<int> triangles;
        // Each row holds a face's normal and the direction taken as up on that face; the third
        // axis follows from the two.
        const Vector3 faces[6][2] = {{{0, 0, -1}, {0, 1, 0}}, {{0, 0, 1}, {0, 1, 0}}, {{1, 0, 0}, {0, 1, 0}},
                                     {{-1, 0, 0}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 1}}, {{0, -1, 0}, {0, 0, 1}}};
        for (const auto& [normal, up] : faces) {
            // Seen from outside, looking along -normal: right x up gives the view direction.
            const Vector3 right = Vector3::Cross(up, normal * -1.0f);
            // Taken before the face's corners are added. Faces share no vertices, as each corner
            // needs the normal of its own face: 24 vertices in all.
            const int first = static_cast<int>(vertices.size());
            // Bottom left, top left, top right, bottom right. With edge 1 the first corner of the
            // camera's face is (-0.5, -0.5, -0.5).
            for (const auto& [x, y] : {std::pair{-1.0f, -1.0f}, {-1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, -1.0f}}) {
                vertices.push_back((normal + right * x + up * y) * h);
                normals.push_back(normal);
            }
            triangles.insert(triangles.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
        }
        auto mesh = std::make_unique<engine::Mesh>();
        EXPECT_TRUE(mesh->SetVertices(vertices));
        mesh->SetNormals(normals);
        EXPECT_TRUE(mesh->SetTriangles(triangles));
        return mesh;
    }

    static std::unique_ptr<engine::Material> Colored(engine::Color color, int queue = engine::Material::GeometryQueue) {
        auto material = std::make_unique<engine::Material>();
        material->SetColor("_Color", color);
        material->SetRenderQueue(queue);
        return material;
    }

    // Stores the addresses of the mesh and the material, so both must outlive the submit.
    static engine::MeshDrawItem Item(const engine::Mesh& mesh, const engine::Material& material, engine::Vector3 at,
                                     std::uint64_t sortKey = 0) {
        engine::MeshDrawItem item;
        item.mesh = &mesh;
        item.material = &material;
        item.localToWorld = engine::Matrix4x4::Translate(at);
        item.sortKey = sortKey;
        return item;
    }

    // Takes the pass by value, so a test can keep its own and draw it again.
    void Draw(engine::CameraPass pass) {
        engine::DrawList list;
        list.passes.push_back(std::move(pass));
        renderer->Submit(list);
    }

    // Row 0 is the bottom one. Each call reads the whole screen back; loops over many pixels are
    // better served by one ReadScreen.
    engine::Color32 ScreenPixel(int x, int y) {
        const std::vector<engine::Color32> pixels = renderer->ReadScreen(Width, Height);
        return pixels[static_cast<std::size_t>(y * Width + x)];
    }

    // Alpha is not compared. The default tolerance leaves room for rounding when colours become
    // bytes.
    static void ExpectNear(engine::Color32 actual, engine::Color32 expected, int tolerance = 2) {
        EXPECT_LE(std::abs(actual.r - expected.r), tolerance) << "red " << int(actual.r);
        EXPECT_LE(std::abs(actual.g - expected.g), tolerance) << "green " << int(actual.g);
        EXPECT_LE(std::abs(actual.b - expected.b), tolerance) << "blue " << int(actual.b);
    }

    static constexpr engine::Color Background{0.2f, 0.4f, 0.6f, 1.0f};
    std::unique_ptr<engine::sdl::SdlWindow> window;
    // Declared after the window, so it is also destroyed before it if TearDown has not reset them.
    std::unique_ptr<engine::gl::GlRenderer> renderer;
};

} // namespace gl_test
