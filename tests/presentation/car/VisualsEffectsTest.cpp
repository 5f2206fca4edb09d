/*
 * Checks the effects that Visuals builds and drives on a race car: tire sprays, body dust,
 * exhausts, turbo flames, sparkle, stop lights and dirt. The fixture puts a small track in the
 * scene, and RaceCar then builds a car whose effects depend on that track and on whether the car
 * is the player's. The tests change state through calls such as SetActive, SetPaused,
 * ChangeTurboState or ReplayUpdate and read the particle systems and materials afterwards. Effects
 * with a time limit need GameFrame::Run to let the frames pass.
 */
#include "presentation/car/Visuals.h"

#include "cars/catalogue/Car.h"
#include "cars/catalogue/CarDB.h"
#include "cars/catalogue/CarSettings.h"
#include "cars/controller/CarController.h"
#include "cars/modules/TurboModule.h"
#include "cars/race/CarRacer.h"
#include "cars/wheels/Snapshot.h"
#include "cars/wheels/Wheel.h"
#include "cars/wheels/Wheels.h"
#include "engine/core/Json.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/time/GameFrame.h"
#include "foundation/constants/ShaderVars.h"
#include "foundation/meshsnapping/MeshSnap.h"
#include "presentation/car/BodyParticle.h"
#include "presentation/car/TireParticle.h"
#include "presentation/sound/MuffierPluckSound.h"
#include "race/track/TrackSettings.h"
#include "tools/race/GameRaceFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <vector>

namespace presentation_test {
namespace {

using Module::Audio::MuffierPluckSound;
using Module::Cars::BodyParticle;
using Module::Cars::CarController;
using Module::Cars::TireParticle;
using Module::Cars::Visuals;
using Module::Core::ShaderVars;

// A sunny track: gravel on Road and Road2 (one template), grass off the road (none for rivals), a verge with none.
constexpr const char* Track = R"({"name": "Track", "components": [{"type": "TrackSettings", "atmosphere": "Sunny",
    "bodyDustEnabled": true, "bodyDustPrefab": "prefab_BodyDust_Dry", "roadSettings": [
    {"tag": "Road", "settings": "ground_Gravel", "tireParticlesEnabled": true, "tireParticlesEnabledForAI": true,
     "bodyParticlesEnabled": true},
    {"tag": "Road2", "settings": "ground_Gravel", "tireParticlesEnabled": true, "tireParticlesEnabledForAI": true},
    {"tag": "Offroad", "settings": "ground_Grass", "tireParticlesEnabled": true, "tireParticlesEnabledForAI": false},
    {"tag": "RoadSide", "settings": "ground_Mud", "tireParticlesEnabled": false}]}]})";

class VisualsEffectsTest : public tools_test::FreshGame<> {
protected:
    void SetUp() override {
        FreshGame::SetUp();
        // The track has to exist before a car is set up, because its road settings decide which
        // sprays and dust are made.
        engine::InstantiateData(engine::Json::parse(Track), nullptr, nullptr);
        // The flag is static and would carry over from one test to the next, so it is cleared both
        // before and after each test.
        MuffierPluckSound::IsPlaying = false;
    }
    void TearDown() override {
        MuffierPluckSound::IsPlaying = false;
        FreshGame::TearDown();
    }

    // A car of the model set up for a race and enabled, as the controller does after its delay.
    CarController& RaceCar(bool player) {
        engine::SceneObject& object = engine::Instantiate(*engine::Prefab::Load(model->carTemplate),
                                                          engine::Vector3(0, 0.6f, 0), engine::Quaternion::Identity());
        CarController& car = *object.GetComponent<CarController>();
        // The player flag and the model are set before the effects are built: the flag decides
        // whether exhausts are made and whether grass gets a spray. Enabling comes last, once the
        // effects exist.
        car.SetIsPlayer(player);
        car.Data = model;
        car.InitHierarchy(false);
        car.visuals->DOIngameSettings(car);
        car.visuals->SetEnabled(true);
        return car;
    }

    // The controller's visuals are held under another type. Casting to a reference throws
    // std::bad_cast if the object is not a Visuals, so a wrong set-up fails here and not later on
    // a null pointer.
    static Visuals& Of(CarController& car) { return dynamic_cast<Visuals&>(*car.visuals); }

    // Missing exhausts are skipped, so the size of the result is the number that exist now. The
    // set-up test compares it with the car's pivots, and the podium test expects it to be empty
    // after destruction.
    static std::vector<engine::ParticleSystem*> Exhausts(const Visuals& visuals) {
        std::vector<engine::ParticleSystem*> made;
        for (int i = 0; i < 2; ++i) {
            if (engine::ParticleSystem* exhaust = visuals.ExhaustParticle(i)) {
                made.push_back(exhaust);
            }
        }
        return made;
    }

    static bool AnyEmitting(const std::vector<engine::ParticleSystem*>& systems) {
        for (const engine::ParticleSystem* system : systems) {
            if (system->IsEmitting()) {
                return true;
            }
        }
        return false;
    }

    Module::Cars::Car* model = Module::Cars::CarDB::GetCar(500001);
};

TEST_F(VisualsEffectsTest, ARaceCarGetsOneSprayPerRearWheelAndTemplateTheDustAndThePlayerTheExhausts) {
    ASSERT_NE(model, nullptr);
    CarController& player = RaceCar(true);
    Visuals& visuals = Of(player);
    EXPECT_TRUE(visuals.TireParticlesOk());
    // Gravel and grass are the two templates that throw particles, and two rear wheels make four
    // sprays. The order is by template and then by wheel: 0 and 1 are gravel on the left and
    // right, 2 and 3 are grass. The verge has its particles switched off and adds none.
    ASSERT_EQ(visuals.TireParticles().size(), 4u) << "gravel and grass, on both rear wheels";
    const TireParticle& gravel = *visuals.TireParticles()[0];
    EXPECT_EQ(gravel.validGrounds, (std::set<RoadTag>{RoadTag::Road, RoadTag::Road2}))
        << "Road2 names Road's template and shares its sprays";
    EXPECT_EQ(visuals.TireParticles()[2]->validGrounds, std::set<RoadTag>{RoadTag::Offroad});
    EXPECT_EQ(&gravel.GetTransform().Parent()->GetSceneObject(), &player.wheels->rl->Self().GetSceneObject());
    EXPECT_EQ(visuals.TireParticles()[1]->GetTransform().Parent(), &player.wheels->rr->Self());
    ASSERT_EQ(visuals.BodyParticles().size(), 1u);
    EXPECT_EQ(visuals.BodyParticles()[0]->GetTransform().Parent(), player.DustPivot.Get());
    // The number of exhaust pivots belongs to the car model, so the expected number of exhausts is
    // counted from the car and not written as a constant.
    const std::size_t pivots = (player.ExhaustPivot ? 1 : 0) + (player.Exhaust2Pivot ? 1 : 0);
    EXPECT_GE(pivots, 1u);
    EXPECT_EQ(Exhausts(visuals).size(), pivots);

    // A second race set-up makes nothing again.
    player.visuals->DOIngameSettings(player);
    EXPECT_EQ(visuals.TireParticles().size(), 4u);
    EXPECT_EQ(visuals.BodyParticles().size(), 1u);

    // The same track gives a rival two sprays, gravel on both rear wheels, because grass is not
    // enabled for AI cars.
    Visuals& rival = Of(RaceCar(false));
    EXPECT_EQ(rival.TireParticles().size(), 2u) << "grass throws nothing for rivals";
    EXPECT_TRUE(Exhausts(rival).empty()) << "only the player's car pops";
}

TEST_F(VisualsEffectsTest, ThePopSoundFiresTheExhaustBeforeTheStartAndItStopsOneTemplateDurationAfter) {
    CarController& car = RaceCar(true);
    const std::vector<engine::ParticleSystem*> exhausts = Exhausts(Of(car));
    ASSERT_FALSE(exhausts.empty());
    MuffierPluckSound::IsPlaying = true;
    Visuals& visuals = Of(car);
    // Each frame fires with a chance of one half, so thirty misses in a row have odds of about one
    // in a billion. The loop ends at the first shot.
    for (int frame = 0; frame < 30 && !AnyEmitting(exhausts); ++frame) {
        visuals.Update(engine::GameFrame::Seconds());
    }
    ASSERT_TRUE(AnyEmitting(exhausts)) << "the pop sound fires them half the frames";
    // The sound must be off before the frames run, otherwise a new shot could restart the
    // exhaust's time and the stop would move.
    MuffierPluckSound::IsPlaying = false;
    visuals.Update(engine::GameFrame::Seconds());
    // The exhaust still emits after 16 frames and has stopped after 20, so the template's duration
    // is bracketed between the two without depending on the exact frame.
    engine::GameFrame::Run(16);
    EXPECT_TRUE(AnyEmitting(exhausts));
    engine::GameFrame::Run(4);
    EXPECT_FALSE(AnyEmitting(exhausts));
}

TEST_F(VisualsEffectsTest, TheFirstPersonViewStripsTheEffectsAndAnotherViewRestoresThem) {
    CarController& car = RaceCar(true);
    Visuals& visuals = Of(car);
    engine::ParticleSystem* exhaust = Exhausts(visuals).front();
    exhaust->Play();
    TireParticle& spray = *visuals.TireParticles()[0];
    spray.Particle()->Play();
    // The two effects react differently: the exhaust is paused and can resume later, while the
    // spray just stops emitting.
    visuals.OnCameraAngleChanged(CameraAngle::FPS);
    EXPECT_FALSE(visuals.Active());
    EXPECT_TRUE(visuals.VisualsHidden());
    EXPECT_FALSE(car.AOShadow->IsActiveAndEnabled());
    EXPECT_TRUE(exhaust->IsPaused());
    EXPECT_FALSE(spray.Particle()->IsEmitting());

    // The same flags again change nothing: the spray played meanwhile keeps playing.
    spray.Particle()->Play();
    visuals.SetActive(false, true, 0.5f);
    EXPECT_TRUE(spray.Particle()->IsEmitting());

    visuals.OnCameraAngleChanged(CameraAngle::TPS);
    EXPECT_TRUE(visuals.Active());
    EXPECT_TRUE(car.AOShadow->IsActiveAndEnabled());
    EXPECT_TRUE(exhaust->IsPlaying()) << "the paused exhaust resumes";
}

TEST_F(VisualsEffectsTest, AReducedLevelSlowsTheShadowsSnapping) {
    CarController& car = RaceCar(false);
    Visuals& visuals = Of(car);
    // Neither flag asks for hiding here, so the shadow stays in use with a longer interval between
    // snaps. The later call with -1 hands control back to the shadow's own snapInterval.
    visuals.SetActive(false, false, 0.15f);
    EXPECT_FLOAT_EQ(car.AOShadow->SnapIntervalInForce(), 0.15f);
    visuals.SetActive(true, false, -1.0f);
    EXPECT_FLOAT_EQ(car.AOShadow->SnapIntervalInForce(), car.AOShadow->snapInterval);
}

TEST_F(VisualsEffectsTest, PausingPausesAndClearsThePlayingExhaustAndResumingPlaysIt) {
    CarController& car = RaceCar(true);
    Visuals& visuals = Of(car);
    engine::ParticleSystem* exhaust = Exhausts(visuals).front();
    exhaust->Play();
    // Particles have to be alive before the pause, or a count of 0 afterwards would prove nothing
    // about clearing.
    exhaust->Emit(5);
    visuals.SetPaused(true);
    EXPECT_TRUE(exhaust->IsPaused());
    EXPECT_EQ(exhaust->ParticleCount(), 0);
    visuals.SetPaused(false);
    EXPECT_TRUE(exhaust->IsPlaying());
}

TEST_F(VisualsEffectsTest, ATurboLightsTheFlamesAndAPauseThroughItEndsThemCleanly) {
    CarController& car = RaceCar(true);
    Visuals& visuals = Of(car);
    // This first boost finds no turbo module and uses up the car's one attempt at making flames.
    // That is why the module added below changes nothing for this car.
    visuals.ChangeTurboState(true);
    EXPECT_EQ(visuals.TurboParticle(0), nullptr) << "no turbo module, no flames";

    Module::Core::CarRacer racer;
    racer.car = model;
    racer.controller = &car;
    racer.carUpgradeLevel = 1;
    car.turbo = std::make_unique<Module::Cars::TurboModule>();
    car.turbo->Read(Module::Cars::CarSettings::Instance().turboModule);
    car.turbo->Initialize(&racer);
    ASSERT_TRUE(car.TurboModuleExists());
    visuals.ChangeTurboState(true);
    EXPECT_EQ(visuals.TurboParticle(0), nullptr) << "the flames are tried once, at the first boost";

    // A second car is needed because the first has spent its attempt. Its turbo module is read and
    // initialised before the first boost, with the racer pointed at the new controller beforehand.
    CarController& boosted = RaceCar(true);
    Visuals& second = Of(boosted);
    racer.controller = &boosted;
    boosted.turbo = std::make_unique<Module::Cars::TurboModule>();
    boosted.turbo->Read(Module::Cars::CarSettings::Instance().turboModule);
    boosted.turbo->Initialize(&racer);
    second.ChangeTurboState(true);
    engine::ParticleSystem* flame = second.TurboParticle(0);
    ASSERT_NE(flame, nullptr);
    EXPECT_TRUE(flame->IsEmitting());
    EXPECT_TRUE(flame->ColorOverLifetime().enabled);
    // The flame takes its colour from the turbo module, so the gradient's start has to match what
    // the module reports.
    EXPECT_EQ(flame->ColorOverLifetime().from, boosted.turbo->GetParticleColor());
    flame->Emit(3);
    second.SetPaused(true);
    EXPECT_TRUE(flame->IsPaused());
    EXPECT_EQ(flame->ParticleCount(), 0);
    // The boost ended while paused: the flame plays and stops at once.
    second.SetPaused(false);
    EXPECT_FALSE(flame->IsEmitting());

    second.ChangeTurboState(true);
    second.ChangeTurboState(false);
    // Fifteen frames are enough to cover the 0.2 s fade. The final colour is black with full
    // alpha, so the fade works on the colour channels and not on transparency.
    engine::GameFrame::Run(15);
    EXPECT_FALSE(flame->IsEmitting()) << "faded to black over 0.2 s, then stopped";
    EXPECT_EQ(flame->Main().startColor, engine::Color(0.0f, 0.0f, 0.0f, 1.0f));
}

TEST_F(VisualsEffectsTest, TheSparkleShowsAtABodyHeightContactAndStaysOneSecondAfterTheLastHit) {
    CarController& car = RaceCar(true);
    Visuals& visuals = Of(car);
    // Contacts are given in world space, so points chosen relative to the car are transformed
    // first. The height of 0.1 lies inside the accepted band and 0.5 above it.
    const engine::Vector3 side = car.GetTransform().TransformPoint({1.0f, 0.1f, 0.0f});
    const engine::Vector3 roof = car.GetTransform().TransformPoint({0.0f, 0.5f, 0.0f});
    // The roof comes first on purpose: picking the first contact without looking at its height
    // would put the sparkle in the wrong place.
    const std::array<engine::ContactPoint, 2> both{engine::ContactPoint{roof}, engine::ContactPoint{side}};
    visuals.CollisionEnter(both);
    ASSERT_NE(visuals.Sparkle(), nullptr);
    EXPECT_TRUE(visuals.Sparkle()->ActiveSelf());
    EXPECT_NEAR((visuals.Sparkle()->GetTransform().Position() - side).Magnitude(), 0.0f, 1e-4f)
        << "the first contact within the band";

    engine::GameFrame::Run(30);
    const std::array<engine::ContactPoint, 1> roofOnly{engine::ContactPoint{roof}};
    visuals.CollisionEnter(roofOnly);
    EXPECT_NEAR((visuals.Sparkle()->GetTransform().Position() - side).Magnitude(), 0.0f, 1e-4f)
        << "a roof contact moves nothing";
    // By now 80 frames have passed since the first hit but 50 since the roof contact, and the
    // sparkle is still shown. Twelve more make 62 since the last hit, which is past the second.
    engine::GameFrame::Run(50);
    EXPECT_TRUE(visuals.Sparkle()->ActiveSelf()) << "the roof contact restarted the second";
    engine::GameFrame::Run(12);
    EXPECT_FALSE(visuals.Sparkle()->ActiveSelf());
}

TEST_F(VisualsEffectsTest, ThePodiumDestroysTheEffectsAndLeavesTheCarInactive) {
    CarController& car = RaceCar(true);
    Visuals& visuals = Of(car);
    ASSERT_FALSE(visuals.TireParticles().empty());
    visuals.SetForPodium();
    // A frame has to run before the destroyed effects are gone.
    engine::GameFrame::Run(1);
    EXPECT_FALSE(visuals.Active());
    EXPECT_TRUE(Exhausts(visuals).empty());
    // The lists keep their entries after the destruction, but each one now tests false. Code that
    // walks them has to check every entry before using it.
    for (const auto& spray : visuals.TireParticles()) {
        EXPECT_FALSE(spray);
    }
    for (const auto& dust : visuals.BodyParticles()) {
        EXPECT_FALSE(dust);
    }
    EXPECT_FLOAT_EQ(visuals.LightMaterial()->GetFloat(ShaderVars::_StopLight()), 0.0f);
    // Later calls skip the destroyed effects.
    visuals.SetPaused(true);
    // These calls pass through the same lists, and the test has no expectation after them: getting
    // through without touching a destroyed effect is the check.
    visuals.SetActive(true, false, -1.0f);
    visuals.ReplayUpdate({});
}

TEST_F(VisualsEffectsTest, AReplayedBrakeLightsTheStopLightsWithoutTheSamplingGate) {
    CarController& car = RaceCar(true);
    Visuals& visuals = Of(car);
    Module::Cars::Snapshot braking;
    braking.stopLightsOn = true;
    braking.slideAmount = 0.8f;
    braking.angularVelocity = 0.4f;
    // Both replay updates happen with no time passing between them. A gate that samples every
    // tenth of a second would skip the second, so a glow that rises again shows that replays
    // bypass it. The first glow is just part of the way to full, which leaves room to rise.
    visuals.ReplayUpdate(braking);
    EXPECT_TRUE(visuals.stopLigthtsOn);
    EXPECT_FLOAT_EQ(visuals.slideAmount, 0.8f);
    const float first = visuals.LightMaterial()->GetFloat(ShaderVars::_StopLight());
    EXPECT_GT(first, 0.0f);
    visuals.ReplayUpdate(braking);
    EXPECT_GT(visuals.LightMaterial()->GetFloat(ShaderVars::_StopLight()), first) << "sampled again at once";
}

TEST_F(VisualsEffectsTest, WashingShowsTheBodyCleanAndKeepsTheDirtToReach) {
    CarController& car = RaceCar(true);
    Visuals& visuals = Of(car);
    const float target = visuals.requiredDirtAmount;
    // The dirt is raised first so that the 0 read afterwards must come from washing.
    visuals.BodyMaterial()->SetFloat(ShaderVars::_DirtValue(), 0.7f);
    visuals.WashCar();
    EXPECT_FLOAT_EQ(visuals.BodyMaterial()->GetFloat(ShaderVars::_DirtValue()), 0.0f);
    EXPECT_FLOAT_EQ(visuals.BodyMaterial()->GetFloat(ShaderVars::_Wetness()), 0.0f);
    // Washing changes what the material shows but not the target, so the amount of dirt the car is
    // heading for outlives the wash.
    EXPECT_FLOAT_EQ(visuals.requiredDirtAmount, target);
}

} // namespace
} // namespace presentation_test
