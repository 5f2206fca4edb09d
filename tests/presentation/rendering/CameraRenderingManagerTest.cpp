/*
 * Checks how the race camera's image is built: the sizes of its render targets, the frame buffer
 * material for each quality, and switching the cameras on and off. The world is drawn into a
 * target that is usually half the screen's width, the particles into a smaller one, and the final
 * camera's material combines both through its texture slots. The manager reads the player's
 * settings when the rig is made and again at SetQuality(), so a test chooses them before either.
 * The size calculation is also tested alone, without a rig.
 */
#include "presentation/rendering/CameraRenderingManager.h"
#include "data/PlayerDB.h"
#include "data/records/PlayerSettingsData.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/NullPlatform.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/time/GameFrame.h"
#include "presentation/rendering/RenderTargetLayout.h"
#include "support/LogCapture.h"
#include "tools/race/GameRaceFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace presentation_test {
namespace {

using Module::Cameras::InterlacedRendering::CameraRenderingManager;
using Module::Cameras::InterlacedRendering::RenderTargetLayout;

TEST(RenderTargetLayoutTest, TheWorldTargetIsHalfTheScreenWideUnlessInFullResolution) {
    struct Case {
        int screenWidth, screenHeight;
        bool full, antiAliasing;
        int divide;
        int width, height;
        float aspect;
        int particleWidth, particleHeight, samples;
    };
    for (const Case& c : {
             // Halves round to the even number: 1081 / 2 = 540.5 gives 540, but 1083 / 2 = 541.5
             // gives 542. The aspect counts a halved width twice, so 540 / 2400 * 2 = 0.45 matches
             // the full 1080 / 2400. Particle sizes are the world size over the divisor, rounded
             // down, so 542 / 4 gives 135, and no size falls below 1.
             Case{1081, 2400, false, false, 4, 540, 2400, 0.45f, 135, 600, 1},
             Case{1083, 2400, false, false, 4, 542, 2400, 542.0f / 2400.0f * 2.0f, 135, 600, 1},
             Case{1080, 2400, false, false, 4, 540, 2400, 0.45f, 135, 600, 1},
             Case{1080, 2400, true, false, 4, 1080, 2400, 0.45f, 270, 600, 1},
             Case{1080, 2400, false, true, 4, 540, 2400, 0.45f, 135, 600, 2},
             // A divisor of 0 acts as 1; a screen one pixel wide still gets targets.
             Case{1080, 2400, false, false, 0, 540, 2400, 0.45f, 540, 2400, 1},
             Case{1, 1, false, false, 4, 1, 1, 2.0f, 1, 1, 1},
         }) {
        const RenderTargetLayout layout =
            RenderTargetLayout::For(c.screenWidth, c.screenHeight, c.full, c.antiAliasing, c.divide);
        EXPECT_EQ(layout.width, c.width) << c.screenWidth;
        EXPECT_EQ(layout.height, c.height) << c.screenWidth;
        EXPECT_FLOAT_EQ(layout.aspect, c.aspect) << c.screenWidth;
        EXPECT_EQ(layout.particleWidth, c.particleWidth) << c.screenWidth << " / " << c.divide;
        EXPECT_EQ(layout.particleHeight, c.particleHeight) << c.screenWidth << " / " << c.divide;
        EXPECT_EQ(layout.samples, c.samples) << c.screenWidth;
    }
}

// The race camera rig from its template on a 1080 x 2400 screen, after the player's settings are chosen.
class CameraRenderingManagerTest : public tools_test::FreshGame<> {
protected:
    void SetUp() override {
        FreshGame::SetUp();
        auto screen = std::make_shared<engine::NullPlatform>();
        screen->SetDrawableSize(1080, 2400);
        engine::Platform::SetBackend(screen);
        // Lets the engine take over the new screen size before a rig works out its targets from
        // it.
        engine::Platform::PumpEvents();
    }
    void TearDown() override {
        // The default platform comes back before the base teardown, so the 1080 x 2400 screen does
        // not reach other tests.
        engine::Platform::SetBackend(nullptr);
        FreshGame::TearDown();
    }
    // Call Choose() first, as the manager sets up its targets and material while the rig is being
    // made. The root is kept in a field so that a test can destroy it and make another.
    CameraRenderingManager& Rig() {
        rig = &engine::Instantiate(*engine::Prefab::Load("prefab_RaceCameraRig"));
        return *rig->GetComponent<CameraRenderingManager>();
    }
    // Just writes the settings; a rig that already exists follows them at its next SetQuality().
    static void Choose(RenderingQuality quality, bool fullResolution = false, bool antiAliasing = false) {
        PlayerSettingsData& settings = PlayerDB::Settings();
        settings.gfx = quality;
        settings.fullReso = fullResolution;
        settings.antiAliasing = antiAliasing;
    }
    // Null means either that no material is in use or that the slot is empty.
    static engine::Texture* Slot(const CameraRenderingManager& manager, const char* name) {
        return manager.currentMaterial ? manager.currentMaterial->GetTexture(name) : nullptr;
    }

    engine::SceneObject* rig = nullptr;
};

TEST_F(CameraRenderingManagerTest, TheRigIsReadyAtOnceWithItsTargetsAndTheQualitysMaterial) {
    Choose(RenderingQuality::Normal);
    CameraRenderingManager& manager = Rig();
    ASSERT_TRUE(manager.Ready());
    EXPECT_EQ(manager.Width(), 540);
    EXPECT_EQ(manager.Height(), 2400);
    engine::RenderTexture* world = manager.camera3D->TargetTexture();
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(world->Width(), 540);
    EXPECT_EQ(world->DepthBits(), 16);
    EXPECT_EQ(world->AntiAliasing(), 1);
    EXPECT_EQ(world->GetFilterMode(), engine::FilterMode::Point);
    EXPECT_FALSE(world->IsCreated()) << "its storage waits for the first draw";
    // The target is 540 wide but shown across 1080, so the camera has to use the screen's 0.45;
    // the target's own 540 / 2400 = 0.225 would distort the picture.
    EXPECT_FLOAT_EQ(manager.camera3D->Aspect(), 0.45f);
    engine::RenderTexture* particles = manager.cameraFX->TargetTexture();
    ASSERT_NE(particles, nullptr);
    EXPECT_EQ(particles->Width(), 135);
    EXPECT_EQ(particles->Height(), 600);
    EXPECT_EQ(particles->DepthBits(), 0);
    EXPECT_EQ(manager.currentMaterial, manager.frameBufferNormal.Get());
    EXPECT_EQ(manager.finalCameraFrameBuffer->SharedMaterial(), manager.frameBufferNormal.Get());
    EXPECT_EQ(Slot(manager, "_MainTex"), world);
    EXPECT_EQ(Slot(manager, "_ParticleTex"), particles);
    EXPECT_EQ(Slot(manager, "_RampTex"), nullptr) << "Normal has no ramp";
    EXPECT_EQ(Slot(manager, "_ScanlineTex"), manager.scanlineTexture.Get());
    // 270 repeats over 540 columns make each repeat two columns wide.
    EXPECT_EQ(manager.currentMaterial->GetTextureScale("_ScanlineTex"), engine::Vector2(270.0f, 1.0f));
}

TEST_F(CameraRenderingManagerTest, FullResolutionOnlyOnUltraAndMultisamplingOnlyWithAntiAliasing) {
    struct Case {
        RenderingQuality quality;
        bool full, antiAliasing;
        int width, particleWidth, samples;
    };
    // An option the quality does not support is ignored, not refused: High with full resolution
    // stays at 540, and Normal with anti-aliasing stays at one sample. The particle target follows
    // the world's width at a quarter, 270 for 1080 and 135 for 540.
    for (const Case& c : {Case{RenderingQuality::Ultra, true, false, 1080, 270, 1},
                          Case{RenderingQuality::High, true, false, 540, 135, 1},
                          Case{RenderingQuality::High, false, true, 540, 135, 2},
                          Case{RenderingQuality::Normal, false, true, 540, 135, 1}}) {
        Choose(c.quality, c.full, c.antiAliasing);
        CameraRenderingManager& manager = Rig();
        EXPECT_EQ(manager.camera3D->TargetTexture()->Width(), c.width) << static_cast<int>(c.quality);
        EXPECT_EQ(manager.cameraFX->TargetTexture()->Width(), c.particleWidth);
        EXPECT_EQ(manager.camera3D->TargetTexture()->AntiAliasing(), c.samples);
        // The old rig goes completely before the next case, so that two managers never share the
        // frame buffer materials.
        engine::Destroy(rig);
        engine::GameFrame::Run(1);
    }
}

TEST_F(CameraRenderingManagerTest, EachQualityTakesItsMaterialAndRampAndUltraWithoutARampKeepsTheOneInUse) {
    Choose(RenderingQuality::Normal);
    CameraRenderingManager& manager = Rig();
    engine::Material* normal = manager.frameBufferNormal.Get();
    Choose(RenderingQuality::High);
    manager.SetQuality();
    EXPECT_EQ(manager.currentMaterial, manager.frameBufferHigh.Get());
    EXPECT_EQ(Slot(manager, "_RampTex"), manager.rampTex.Get());
    // A material left behind must not keep hold of the render targets, so its slots are emptied on
    // the change.
    EXPECT_EQ(normal->GetTexture("_MainTex"), nullptr) << "the material left is cleared";
    Choose(RenderingQuality::Ultra);
    manager.SetQuality();
    EXPECT_EQ(manager.currentMaterial, manager.frameBufferUltra.Get());
    EXPECT_EQ(Slot(manager, "_RampTex"), manager.rampTexUltra.Get());
    // A second call without a change of quality: if the material in use is cleared like one being
    // left, its slots have to be filled again afterwards.
    manager.SetQuality();
    EXPECT_EQ(Slot(manager, "_MainTex"), manager.camera3D->TargetTexture()) << "the same material is filled again";

    // Back to High before the missing ramp is tried, so that a refused change can be told from a
    // completed one by the material in use.
    manager.rampTexUltra = nullptr;
    Choose(RenderingQuality::High);
    manager.SetQuality();
    testing_support::LogCapture log;
    Choose(RenderingQuality::Ultra);
    manager.SetQuality();
    EXPECT_EQ(manager.currentMaterial, manager.frameBufferHigh.Get());
    EXPECT_TRUE(log.Contains("Ultra ramp tex yok"));
    // The same for High: Normal needs no ramp and so can still be reached, and the refused change
    // then leaves its material in place. rampTex serves High and rampTexUltra serves Ultra, with
    // neither standing in for the other.
    manager.rampTex = nullptr;
    Choose(RenderingQuality::Normal);
    manager.SetQuality();
    Choose(RenderingQuality::High);
    manager.SetQuality();
    EXPECT_EQ(manager.currentMaterial, manager.frameBufferNormal.Get()) << "High without its ramp stays";
}

TEST_F(CameraRenderingManagerTest, TurningOffWaitsTwoFramesAndATurnOnMeanwhileKeepsTheCamerasOn) {
    CameraRenderingManager& manager = Rig();
    engine::Camera& world = *manager.camera3D;
    engine::Camera& final = *manager.cameraFinal;
    // The second argument says whether the final camera is switched as well; here it is not, so it
    // stays on while the world camera goes off after two frames.
    manager.SetCameraRenderState(false, false);
    engine::GameFrame::Run(2);
    EXPECT_FALSE(world.IsEnabled());
    EXPECT_TRUE(final.IsEnabled()) << "the final camera takes part only when asked";
    manager.SetCameraRenderState(true, false);
    EXPECT_TRUE(world.IsEnabled());

    // One frame into the wait of two, both cameras have to be still on.
    manager.SetCameraRenderState(false, true);
    engine::GameFrame::Run(1);
    EXPECT_TRUE(world.IsEnabled() && final.IsEnabled()) << "both draw the image that stays";
    manager.SetCameraRenderState(true, true);
    // Three frames are more than the wait, so a turn-off still pending from before would have
    // switched the cameras off by now.
    engine::GameFrame::Run(3);
    EXPECT_TRUE(world.IsEnabled() && final.IsEnabled()) << "the later turn-on wins";

    // A repeated request in the same frame must neither cancel the first nor lengthen the wait:
    // both cameras are off after the usual two frames.
    manager.SetCameraRenderState(false, true);
    manager.SetCameraRenderState(false, true);
    engine::GameFrame::Run(2);
    EXPECT_FALSE(world.IsEnabled());
    EXPECT_FALSE(final.IsEnabled());
}

TEST_F(CameraRenderingManagerTest, TheDustColourTintsTheFrameBuffersMaterial) {
    CameraRenderingManager& manager = Rig();
    manager.SetScreenDirtColor(engine::Color(0.5f, 0.4f, 0.3f, 1.0f));
    // Read through the renderer's shared material, the one really drawn with, so the colour has to
    // land on the material of the current quality.
    EXPECT_EQ(manager.finalCameraFrameBuffer->SharedMaterial()->GetColor("_DustColor"),
              engine::Color(0.5f, 0.4f, 0.3f, 1.0f));
}

} // namespace
} // namespace presentation_test
