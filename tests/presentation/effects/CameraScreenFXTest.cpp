/*
 * Checks the screen effects of the race camera: dirt, weather particles, motion blur overlay and
 * crash crack. The table tests call the static calculations directly, while the fixture tests put
 * a track in the scene, bind the rig to a car and then drive the effects through race phases,
 * events and hand-made car states given to Tick. Because the effects are set up while the rig is
 * being made, options, car type and game type have to be chosen before Effects() is called.
 * Results are read from the particle systems, the transforms and the blur material.
 */
#include "presentation/effects/CameraScreenFX.h"

#include "../cameras/RigFixture.h"
#include "data/PlayerDB.h"
#include "data/records/PlayerSettingsData.h"
#include "engine/core/Json.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/time/Time.h"
#include "foundation/events/Callbacks.h"
#include "presentation/effects/CameraMotionBlur.h"
#include "presentation/rendering/CameraRenderingManager.h"
#include "race/track/TrackSettings.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace presentation_test {
namespace {

using engine::Json;
using Module::Cameras::CameraMotionBlur;
using Module::Cameras::CameraScreenFX;
using CarState = CameraScreenFX::CarState;

constexpr float Frame = engine::GameFrame::Seconds();

// The race camera rig on a rainy track whose plain road dirties the screen, with the player's screen effects on.
class CameraScreenFXTest : public RigFixture {
protected:
    void SetUp() override {
        RigFixture::SetUp();
        // Set after the base setup and before a test makes its rig, so that the effects start with
        // the option on.
        PlayerDB::Settings().screenFx = true;
    }

    void TearDown() override {
        // Takes back the flag that the speed blur test sets, so that it cannot carry over into a
        // later test.
        type->speedBasedMotionBlur = false;
        RigFixture::TearDown();
    }

    // Adds a track object with a single road to the active scene. The frameBufferColor given here
    // is the colour the rainy track test expects back as _DustColor.
    static void Track(const std::string& atmosphere, const std::string& screenFX) {
        const Json road{{"tag", "Road"}, {"screenFXEnabed", true}};
        const Json component{{"type", Module::Core::TrackSettings::TypeName},
                             {"atmosphere", atmosphere},
                             {"fXSettings", screenFX},
                             {"frameBufferColor", {0.4, 0.42, 0.45, 1.0}},
                             {"roadSettings", Json::array({road})}};
        engine::InstantiateData(Json{{"name", "TrackSettings"}, {"components", Json::array({component})}}, nullptr,
                                &engine::SceneManager::ActiveSceneOrNew());
    }

    // The rig's effects once the track and the car are there.
    CameraScreenFX& Effects(const std::string& atmosphere = "Rainy", const std::string& screenFX = "screenfx_Rainy") {
        // The track has to be in the scene before the rig is bound, since the weather particles
        // and the dust colour come from its settings.
        Track(atmosphere, screenFX);
        BoundRig();
        return *Rig().GetSceneObject().GetComponent<CameraScreenFX>();
    }

    // Reads the value the shader gets, which can differ from turboVal: with speed blur the
    // material may hold 0.5 while turboVal stays at 0.3.
    static float Blur(const CameraScreenFX& effects) { return effects.motionBlurInstance->mat->GetFloat("_TurboVal"); }

    // A car on a dirtying road with speed as its strongest factor: 0.6 beats the skid of 0.2, and
    // no turbo runs. The alpha is then 0.2 + (0.8 - 0.2) * 0.6 = 0.56, the number the rainy track
    // test expects.
    static CarState Dirty() {
        CarState state;
        state.particleFactor = 0.5f;
        state.skidIntensity = 0.2f;
        state.speedFactor = 0.6f;
        state.roadScreenFX = true;
        state.dirtRange = {0.2f, 0.8f};
        return state;
    }
};

TEST(CameraScreenFXTables, DirtAlphaFollowsTheStrongestOfSkidSpeedAndARunningTurbo) {
    struct Row {
        std::string name;
        float particleFactor, skid, speed;
        bool turboRunning;
        float turboFactor;
        float alpha;
    };
    // The strongest factor picks a point in the dirt range of 0.2 to 0.8, so even a factor of 0
    // gives an alpha of 0.2. A particle factor under 0.2 overrides this and gives 0, however
    // strong the skid, speed or turbo; exactly 0.2 still counts as dirty.
    const std::vector<Row> rows = {
        {"the example: the speed wins", 0.5f, 0.2f, 0.6f, false, 0.0f, 0.2f + 0.6f * 0.6f},
        {"a clean car keeps the screen clean", 0.1f, 1.0f, 1.0f, true, 1.0f, 0.0f},
        {"just at the particle factor minimum", 0.2f, 0.0f, 0.0f, false, 0.0f, 0.2f},
        {"the skid wins", 0.5f, 0.9f, 0.3f, false, 0.0f, 0.2f + 0.6f * 0.9f},
        {"a running turbo wins", 0.5f, 0.2f, 0.3f, true, 0.7f, 0.2f + 0.6f * 0.7f},
        {"a turbo that does not run counts nothing", 0.5f, 0.2f, 0.3f, false, 0.7f, 0.2f + 0.6f * 0.3f},
    };
    for (const Row& row : rows) {
        CarState state;
        state.particleFactor = row.particleFactor;
        state.skidIntensity = row.skid;
        state.speedFactor = row.speed;
        state.turboRunning = row.turboRunning;
        state.turboFactor = row.turboFactor;
        state.dirtRange = {0.2f, 0.8f};
        EXPECT_FLOAT_EQ(CameraScreenFX::DirtAlpha(CameraScreenFX::DirtIntensity(state), state), row.alpha) << row.name;
    }
}

TEST(CameraScreenFXTables, TheTurboBlurFallsTowardZeroAndRestsNearIt) {
    // One frame takes 0.01 off 0.3, which is a thirtieth of it.
    EXPECT_NEAR(CameraScreenFX::DecayTurbo(0.3f, Frame), 0.29f, 1e-6f);
    // A value this close to zero counts as resting and is returned as it is, not rounded down to
    // 0.
    EXPECT_FLOAT_EQ(CameraScreenFX::DecayTurbo(0.004f, Frame), 0.004f);
    EXPECT_FLOAT_EQ(CameraScreenFX::DecayTurbo(0.3f, 1.0f), 0.0f) << "a long frame takes all of it";
    float value = 0.3f;
    int frames = 0;
    // A constant step of 0.01 would use up 0.3 in 30 frames. Needing more than 100 shows that the
    // step shrinks along with the value, which is why a rest threshold is needed to end the fall.
    for (; std::abs(value) > CameraScreenFX::TurboRestEpsilon; ++frames) {
        value = CameraScreenFX::DecayTurbo(value, Frame);
    }
    EXPECT_EQ(CameraScreenFX::DecayTurbo(value, Frame), value);
    EXPECT_GT(frames, 100);
}

TEST_F(CameraScreenFXTest, ARainyTrackPutsDirtAndDropsOnTheFXCameraAndRainBeforeThe3DCamera) {
    CameraScreenFX& effects = Effects();
    ASSERT_TRUE(effects.inited);
    ASSERT_NE(effects.screenDirtParticle.Get(), nullptr);
    EXPECT_EQ(effects.screenDirtParticle->GetTransform().Parent(), effects.FXCamera.Get());
    EXPECT_FALSE(effects.screenDirtParticle->IsPlaying()) << "the dirt waits for the race";
    EXPECT_NE(effects.FXCamera->Find("ScreenDrops"), nullptr);
    ASSERT_NE(effects.particle3D.Get(), nullptr);
    EXPECT_EQ(effects.particle3DTransform->Parent(), effects.camera3D.Get());
    EXPECT_TRUE(effects.runUpdate);
    const auto& manager = *effects.renderingManager;
    EXPECT_EQ(manager.finalCameraFrameBuffer->SharedMaterial()->GetColor("_DustColor"),
              engine::Color(0.4f, 0.42f, 0.45f, 1.0f));

    Phase(Phase::COUNT_DOWN);
    EXPECT_TRUE(effects.IsUpdateRunning());
    effects.Tick(Dirty(), Frame);
    EXPECT_FLOAT_EQ(effects.screenFXMainModule->startColor.a, 0.56f);
    EXPECT_TRUE(effects.screenDirtParticle->IsPlaying());
    // Two ways to have no dirt: a particle factor of 0.1, under the minimum of 0.2, brings the
    // alpha to 0, while a road without screen effects stops the particle system itself.
    CarState clean = Dirty();
    clean.particleFactor = 0.1f;
    effects.Tick(clean, Frame);
    EXPECT_FLOAT_EQ(effects.screenFXMainModule->startColor.a, 0.0f);
    CarState dry = Dirty();
    dry.roadScreenFX = false;
    effects.Tick(dry, Frame);
    EXPECT_FALSE(effects.screenDirtParticle->IsPlaying()) << "a road without screen effects stops the dirt";
}

TEST_F(CameraScreenFXTest, WeatherParticlesTiltAndSinkWithSpeedAndTunnelsAndPausesStopThem) {
    CameraScreenFX& effects = Effects("Snowy", "screenfx_Snowy");
    EXPECT_EQ(effects.FXCamera->Find("ScreenDrops"), nullptr) << "snow leaves no drops";
    CarState state;
    // At half speed the weather emitter tilts by 35 degrees and sits at a height of 3.5, which is
    // 2.5 below the 6.0 it returns to at the finish.
    state.speedFactor = 0.5f;
    effects.Tick(state, Frame);
    const engine::Vector3 angles = effects.particle3DTransform->LocalEulerAngles();
    EXPECT_NEAR(angles.x, 35.0f, 1e-3f);
    EXPECT_NEAR(angles.y, 0.0f, 1e-3f);
    const engine::Vector3 position = effects.particle3DTransform->LocalPosition();
    EXPECT_NEAR(position.y, 3.5f, 1e-5f);
    EXPECT_NEAR(position.z, 6.13f, 1e-5f);
    EXPECT_TRUE(effects.particle3D->IsPlaying());

    effects.OnGamePaused(true);
    EXPECT_FALSE(effects.particle3D->IsPlaying());
    effects.OnGamePaused(false);
    EXPECT_TRUE(effects.particle3D->IsPlaying());

    // The argument tells whether the weather may show, not whether the car is inside: false comes
    // on entering the tunnel and true on leaving it.
    Module::Core::Callbacks::OnTunnelTrigger(false);
    EXPECT_FALSE(effects.particle3D->GetSceneObject().ActiveSelf());
    EXPECT_FALSE(effects.particle3DEnabled);
    // Full speed differs from the 0.5 of the earlier tick, so a tick that did move the emitter
    // would give a height other than 3.5.
    state.speedFactor = 1.0f;
    effects.Tick(state, Frame);
    EXPECT_NEAR(effects.particle3DTransform->LocalPosition().y, 3.5f, 1e-5f) << "in the tunnel nothing moves";
    Module::Core::Callbacks::OnTunnelTrigger(true);
    EXPECT_TRUE(effects.particle3D->GetSceneObject().ActiveSelf());

    // The emitter is active again and the speed is still 1.0, so the stopped time alone has to
    // hold it in place. The scale is put back straight after the tick so that the finish runs in
    // normal time.
    const float scale = engine::Time::TimeScale();
    engine::Time::SetTimeScale(0.0f);
    effects.Tick(state, Frame);
    engine::Time::SetTimeScale(scale);
    EXPECT_NEAR(effects.particle3DTransform->LocalPosition().y, 3.5f, 1e-5f) << "time stopped, nothing moves";

    // The finish puts the weather emitter back upright at its resting height, ends the updates and
    // removes the dirt.
    Phase(Phase::FINISH);
    EXPECT_NEAR(effects.particle3DTransform->LocalEulerAngles().x, 0.0f, 1e-3f);
    EXPECT_NEAR(effects.particle3DTransform->LocalPosition().y, 6.0f, 1e-5f);
    EXPECT_FALSE(effects.IsUpdateRunning());
    EXPECT_EQ(effects.screenDirtParticle.Get(), nullptr);
}

TEST_F(CameraScreenFXTest, FirstPersonRemovesTheDirtAndTheWayBackMakesItAgain) {
    CameraScreenFX& effects = Effects();
    engine::SceneObject* first = &effects.screenDirtParticle->GetSceneObject();
    // The new angle arrives as the event's argument; the test writes no setting for it.
    PlayerDB::OnCamAngleChanged.Invoke(static_cast<int>(CameraAngle::FPS));
    EXPECT_FALSE(effects.screenFxEnabled);
    EXPECT_EQ(effects.screenDirtParticle.Get(), nullptr);
    // The reference is empty at once, but the object may stay in the hierarchy until the frame
    // ends, so a frame runs before the search by name.
    engine::GameFrame::Run(1);
    EXPECT_EQ(effects.FXCamera->Find("ScreenDirt"), nullptr);
    (void)first;

    PlayerDB::OnCamAngleChanged.Invoke(static_cast<int>(CameraAngle::TPS_FAR));
    ASSERT_NE(effects.screenDirtParticle.Get(), nullptr);
    EXPECT_TRUE(effects.screenDirtParticle->IsPlaying());
    EXPECT_TRUE(effects.IsUpdateRunning());

    // This event carries no value, so the option has to be written before it is raised.
    PlayerDB::Settings().screenFx = false;
    PlayerDB::OnScreenFxStateChanged.Invoke();
    EXPECT_EQ(effects.screenDirtParticle.Get(), nullptr) << "the option off removes it too";
}

TEST_F(CameraScreenFXTest, SpeedBlurReplacesTheTurboValueUnlessTheCarReverses) {
    // Has to be set before Effects(), because the overlay is made, or left out, while the rig is
    // being set up.
    type->speedBasedMotionBlur = true;
    CameraScreenFX& effects = Effects();
    ASSERT_TRUE(effects.speedBasedMotionBlur);
    ASSERT_NE(effects.motionBlurInstance.Get(), nullptr);
    EXPECT_EQ(effects.motionBlurInstance->GetTransform().Parent(), effects.finalCamera.Get());
    engine::GameFrame::Run(1);
    EXPECT_NE(effects.motionBlurInstance->mat->GetTexture("_MainTex"), nullptr) << "the world image is passed on";

    CarState turbo;
    // At full speed the material gets 0.5 from the speed instead of the turbo's 0.3, while
    // turboVal keeps the 0.3. In reverse the speed no longer counts, so the kept value shows
    // again.
    turbo.speedFactor = 1.0f;
    turbo.turboModuleExists = true;
    turbo.turboTimeout = false;
    turbo.turboMotionBlur = 0.3f;
    effects.Tick(turbo, Frame);
    EXPECT_FLOAT_EQ(Blur(effects), 0.5f);
    EXPECT_FLOAT_EQ(effects.turboVal, 0.3f);
    CarState reversing = turbo;
    reversing.reversing = true;
    effects.Tick(reversing, Frame);
    EXPECT_FLOAT_EQ(Blur(effects), 0.3f) << "the turbo value stands";

    // Still reversing, so the turbo value is the one on show; with the turbo timed out it falls by
    // one frame's decay, from 0.3 to 0.29.
    CarState after = reversing;
    after.turboTimeout = true;
    effects.Tick(after, Frame);
    EXPECT_NEAR(Blur(effects), 0.29f, 1e-6f);

    // A recovering car loses the blur at once, without the gradual decay.
    effects.OnCarRecovering();
    EXPECT_FLOAT_EQ(Blur(effects), 0.0f);
    EXPECT_FLOAT_EQ(effects.turboVal, 0.0f);

    Phase(Phase::FINISH);
    EXPECT_EQ(effects.motionBlurInstance.Get(), nullptr);
}

TEST_F(CameraScreenFXTest, TheOverlayIsMadeOnlyInTheTutorialWithSpeedBlurOrOnAnUpgradedCar) {
    CameraScreenFX& effects = Effects();
    EXPECT_EQ(effects.motionBlurInstance.Get(), nullptr) << "a stock car in a championship";
    EXPECT_EQ(effects.finalCamera->Find("MotionBlur"), nullptr);

    Restart();
    // The level is set before the second rig is made, since that is when the overlay is decided.
    // It goes back to 0 at the end because the player data is reached statically and does not
    // belong to the rig.
    Module::Core::GameMode::Player().carUpgradeLevel = 2;
    CameraScreenFX& upgraded = Effects();
    EXPECT_NE(upgraded.motionBlurInstance.Get(), nullptr);
    Module::Core::GameMode::Player().carUpgradeLevel = 0;
}

TEST_F(CameraScreenFXTest, ACrashOneSecondBeforeTheFinishEndsWithTheCrackHidden) {
    CameraScreenFX& effects = Effects();
    engine::ParticleSystem& crack = *effects.screenCrackParticle;
    // The crash is at 0 s and the finish at 1 s, so the crack's own stop at 1.5 s falls inside the
    // second wait. It then meets an object that is already hidden and must not show it again.
    effects.car->OnCarCrash.Invoke();
    EXPECT_TRUE(crack.IsPlaying());
    RunSeconds(1.0f);
    Phase(Phase::FINISH);
    EXPECT_FALSE(crack.GetSceneObject().ActiveSelf());
    RunSeconds(1.0f);
    EXPECT_FALSE(crack.GetSceneObject().ActiveSelf()) << "the late stop leaves it hidden";
    EXPECT_FALSE(crack.IsEmitting());

    Restart();
    CameraScreenFX& again = Effects();
    again.car->OnCarCrash.Invoke();
    // 1.4 s is just before the stop and the further 0.2 s, 1.6 s in total, just after it.
    RunSeconds(1.4f);
    EXPECT_TRUE(again.screenCrackParticle->IsPlaying());
    RunSeconds(0.2f);
    EXPECT_FALSE(again.screenCrackParticle->IsPlaying()) << "the crack stops after 1500 ms";
}

TEST_F(CameraScreenFXTest, AVersusRaceKeepsTheTickOffAtLevelLoaded) {
    // The game type has to run before the rig is made, so that the effects meet the versus rules
    // from their first phase.
    Run(*Module::Core::GameTypeAssets::Load("GameType_VS"));
    CameraScreenFX& effects = Effects();
    Phase(Phase::LEVEL_LOADED);
    EXPECT_FALSE(effects.IsUpdateRunning());
    EXPECT_FALSE(effects.screenDirtParticle->IsPlaying());
    Phase(Phase::COUNT_DOWN);
    EXPECT_TRUE(effects.IsUpdateRunning());
    EXPECT_TRUE(effects.screenDirtParticle->IsPlaying());
}

TEST_F(CameraScreenFXTest, TheRigsCamerasAreFoundInAnyCaseAndAMissingOneDisablesTheEffects) {
    // Builds a bare rig without track or car. The cameras hang under a Pivot child, so the search
    // by name has to reach deeper than the rig's direct children.
    const auto rig = [](std::vector<std::string> names) -> CameraScreenFX& {
        Json children = Json::array();
        for (const std::string& name : names) {
            children.push_back(Json{{"name", name}});
        }
        const Json data{{"name", "Rig"},
                        {"components", Json::array({Json{{"type", CameraScreenFX::TypeName}}})},
                        {"children", Json::array({Json{{"name", "Pivot"}, {"children", children}}})}};
        return *engine::InstantiateData(data, nullptr, &engine::SceneManager::ActiveSceneOrNew())
                    .GetComponent<CameraScreenFX>();
    };
    testing_support::LogCapture log;
    CameraScreenFX& found = rig({"fxcamera", "3DCAMERA", "FinalCamera"});
    EXPECT_TRUE(found.inited);
    EXPECT_TRUE(found.IsEnabled());
    // Each row leaves out one of the three cameras and expects the message naming it. One log
    // collects the output of all the rigs, which works because the three messages differ.
    const std::vector<std::pair<std::vector<std::string>, std::string>> missing = {
        {{"3DCamera", "FinalCamera"}, "FXCamera bulunamadi"},
        {{"FXCamera", "FinalCamera"}, "3DCamera bulunamadi"},
        {{"FXCamera", "3DCamera"}, "FinalCamera bulunamadi"},
    };
    for (const auto& [names, message] : missing) {
        CameraScreenFX& effects = rig(names);
        EXPECT_FALSE(effects.inited) << message;
        EXPECT_FALSE(effects.IsEnabled()) << message;
        EXPECT_TRUE(log.Contains(message));
    }
}

} // namespace
} // namespace presentation_test
