/*
 * Checks the camera set-up of the loaded menu scene. The fixture loads the scene and runs one
 * frame; one test then goes from the main camera up to its parent and inspects the components
 * there, while the other searches the cameras for the one that draws the plexus. Both read live
 * scene state, so the load and the first frame have to come before the checks.
 */
#include "engine/core/Layers.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/time/GameFrame.h"
#include "presentation/cameras/GameCamera.h"
#include "presentation/effects/CameraScreenFX.h"
#include "presentation/effects/ParticlePlexus.h"
#include "presentation/rendering/CameraRenderingManager.h"
#include "tools/race/GameRaceFixture.h"

#include <gtest/gtest.h>

namespace presentation_test {
namespace {

using Module::Cameras::InterlacedRendering::CameraRenderingManager;

// The menu scene as the game loads it.
class MenuCameraRigTest : public tools_test::FreshGame<> {
protected:
    void SetUp() override {
        FreshGame::SetUp();
        // A fatal failure here keeps the test body from running, so no test looks for cameras in a
        // scene that did not load.
        ASSERT_TRUE(engine::SceneManager::LoadScene("Menu"));
        engine::GameFrame::Run(1);
    }
};

TEST_F(MenuCameraRigTest, TheMenuDrawsThroughTheRenderPathWithoutTheRaceRigsParts) {
    engine::Camera* main = engine::Camera::Main();
    ASSERT_NE(main, nullptr);
    engine::SceneObject& rig = main->GetTransform().Parent()->GetSceneObject();
    const auto* manager = rig.GetComponent<CameraRenderingManager>();
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(manager->Ready());
    EXPECT_EQ(manager->camera3D.Get(), main);
    EXPECT_NE(main->TargetTexture(), nullptr) << "the world goes into the half-width target";
    EXPECT_NE(manager->cameraFX.Get(), nullptr);
    ASSERT_NE(manager->finalCameraFrameBuffer.Get(), nullptr);
    EXPECT_EQ(manager->finalCameraFrameBuffer->SharedMaterial(), manager->currentMaterial.Get());
    EXPECT_EQ(rig.GetComponent<Module::Cameras::GameCamera>(), nullptr);
    EXPECT_EQ(rig.GetComponent<Module::Cameras::CameraScreenFX>(), nullptr);
}

TEST_F(MenuCameraRigTest, ThePlexusIsDrawnByItsOwnCameraAboveTheUiAndJoinsCloseParticles) {
    engine::SceneObject* plexus = engine::SceneObject::FindWithTag("Plexus");
    ASSERT_NE(plexus, nullptr);
    const auto* lines = plexus->GetComponent<Module::Presentation::ParticlePlexus>();
    ASSERT_NE(lines, nullptr);
    const int layer = plexus->Layer();
    engine::Camera* own = nullptr;
    for (engine::Camera* camera : engine::Camera::AllCameras()) {
        if (engine::LayerMask::Contains(camera->CullingMask(), layer)) {
            // own is still null at the first match, so this fails only when a second camera's mask
            // also holds the layer.
            EXPECT_EQ(own, nullptr) << "one camera draws the plexus";
            own = camera;
        }
    }
    ASSERT_NE(own, nullptr);
    // Stricter than the search above: if the plexus were on layer 5, the mask would have to be
    // exactly 32, with no other layer in it.
    EXPECT_EQ(own->CullingMask(), 1 << layer);
    EXPECT_GT(own->Depth(), 10.0f) << "above the UI camera";

    engine::GameFrame::Run(engine::GameFrame::In(8.0f));
    // An empty pool would let the loop below pass without checking a single line.
    ASSERT_FALSE(lines->LinePool().empty());
    for (const auto& line : lines->LinePool()) {
        EXPECT_EQ(line->GetSceneObject().Layer(), layer);
        EXPECT_FLOAT_EQ(line->StartWidth(), 0.003f);
        EXPECT_LE(line->StartColor().a, 0.35f + 1e-6f);
    }
}

} // namespace
} // namespace presentation_test
