/*
 * Builds small scenes from scene objects, runs one engine frame and checks pixels of the screen.
 * The fixture makes a camera that clears to the background colour; a test adds boxes, runs the
 * frame and then reads through the shared renderer.
 */
#include "engine/backends/gl/GlEngineTest.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

#include <memory>

namespace {

using engine::Color;
using engine::Color32;
using engine::Vector3;

// A scene drawn the way the game draws it: cameras and renderers through the render system's draw list, the screen
// sized by the window.
class GlSceneTest : public gl_test::GlEngineTest {
protected:
    void SetUp() override {
        GlEngineTest::SetUp();
        // A skip or a fatal failure in the base only ends the base's own SetUp, so without this
        // check the code would go on to build a scene with no engine ready for it.
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        camera = &engine::SceneObject::Create("Camera").AddComponent<engine::Camera>();
        camera->SetClearFlags(engine::CameraClearFlags::SolidColor);
        camera->SetBackgroundColor(Background);
    }

    // The components receive bare pointers, so the caller keeps the material alive for as long as
    // frames are run. The mesh belongs to the fixture and is shared by the boxes.
    engine::SceneObject& Box(Vector3 at, engine::Material& material) {
        engine::SceneObject& object = engine::SceneObject::Create("Box");
        object.GetTransform().SetPosition(at);
        object.AddComponent<engine::MeshFilter>().SetSharedMesh(mesh.get());
        object.AddComponent<engine::MeshRenderer>().SetSharedMaterial(&material);
        return object;
    }

    Color32 Pixel(int x, int y) { return shared->ReadScreen(Width, Height)[static_cast<std::size_t>(y * Width + x)]; }

    engine::Camera* camera = nullptr;
    std::unique_ptr<engine::Mesh> mesh = Cube(1.0f);
};

TEST_F(GlSceneTest, BoxInFrontOfTheCameraAppearsWhereTheCameraSaysItIs) {
    auto red = Colored(Color(1.0f, 0.0f, 0.0f, 1.0f));
    Box(Vector3(1.0f, 0.5f, 6.0f), *red);
    RunFrames(1);
    const Vector3 screen = camera->WorldToScreenPoint(Vector3(1.0f, 0.5f, 6.0f));
    // The point is the box's centre at 6 m. The line of sight to it passes through the near face
    // at 5.5 m, so the pixel is red though the centre itself is hidden.
    ExpectNear(Pixel(static_cast<int>(screen.x), static_cast<int>(screen.y)), Color32(255, 0, 0));
    ExpectNear(Pixel(Width / 2 - 30, Height / 2), Color32(51, 102, 153));
}

TEST_F(GlSceneTest, CameraTurnedAwaySeesOnlyTheBackground) {
    auto red = Colored(Color(1.0f, 0.0f, 0.0f, 1.0f));
    Box(Vector3(0.0f, 0.0f, 6.0f), *red);
    // Half a turn about the vertical leaves the box 6 m behind the camera, where it must not
    // appear mirrored in the picture.
    camera->GetTransform().SetEulerAngles(Vector3(0.0f, 180.0f, 0.0f));
    RunFrames(1);
    ExpectNear(Pixel(Width / 2, Height / 2), Color32(51, 102, 153));
}

} // namespace
