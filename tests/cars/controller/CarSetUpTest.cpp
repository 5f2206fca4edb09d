/*
 * Tests the calls that put a spawned car into a role: the player's race, a rival's race, the
 * garage, the versus screen or the podium. A test spawns the template car, sets the state and the
 * fake game mode's answers the call depends on, makes the call, then reads back the car, its
 * modules, wheels and rigid body. Delayed effects are checked by running time to either side of
 * the delay. Other tests cover what happens around a set-up: clearing a car, track settings that
 * arrive late, and driving options changed while cars exist.
 */
#include "cars/catalogue/Car.h"
#include "cars/catalogue/CarSettings.h"
#include "cars/controller/CarTest.h"
#include "cars/modules/AI.h"
#include "cars/modules/Arcade.h"
#include "cars/modules/Assists.h"
#include "cars/modules/DriftModule.h"
#include "cars/modules/Engine.h"
#include "cars/modules/HiSpeedModule.h"
#include "cars/modules/Inputs.h"
#include "cars/modules/SkidCalculus.h"
#include "cars/modules/TurboModule.h"
#include "cars/presentation/CarSoundSeam.h"
#include "cars/presentation/CarVisualsSeam.h"
#include "cars/race/CarRacer.h"
#include "cars/race/TrackView.h"
#include "cars/tracker/WaypointTracker.h"
#include "cars/wheels/Wheel.h"
#include "cars/wheels/Wheels.h"
#include "data/PlayerDB.h"
#include "data/records/PlayerCarsData.h"
#include "engine/math/MathAssertions.h"
#include "engine/physics/RigidBody.h"
#include "engine/time/Time.h"
#include "race/track/TrackSettings.h"

#include <memory>
#include <vector>

using engine::Vector3;
using Module::Cars::CarController;
using Module::Cars::RaceState;
using Module::Core::Phase;
using Module::Core::SpawnPlace;

namespace {

// The pointers are borrowed from the owners passed in, so the list is good only while the car
// keeps those modules.
template <typename... M> std::vector<Module::Cars::SubModule*> Modules(const M&... modules) {
    return {modules.get()...};
}

// Each pointer is dereferenced without a check, so pass modules that already exist. The fold stops
// at the first one that answers no.
template <typename... M> bool AllInited(const M&... modules) {
    return (modules->Inited() && ...);
}

// Asked apart from AllInited because a module can be initialised and still be off, as the player's
// inputs are while the car waits.
template <typename... M> bool AllEnabled(const M&... modules) {
    return (modules->Enabled() && ...);
}

// The visuals as the race presentation is told to set them up.
class SpyVisuals : public Module::Cars::CarVisualsSeam {
public:
    // A count rather than a flag, so a test can tell one delayed call from several.
    int ingameSettings = 0;
    bool enabling = false;
    void DOIngameSettings(CarController&) override { ++ingameSettings; }
    void SetEnabled(bool enable) override { enabling = enable; }
};

class CarSetUpTest : public cars_test::CarTest {
protected:
    // The yaw is in degrees: 0 faces +Z and 90 faces +X. The side ends up as the assists' spawn
    // offset in the player's set-up.
    static SpawnPlace Spawn(const Vector3& position, float yaw, float side = 0.0f) {
        SpawnPlace spawn;
        spawn.position = position;
        spawn.rotation = engine::Quaternion::Euler(0, yaw, 0);
        spawn.side = side;
        return spawn;
    }

    // A catalogue car the player has unlocked, upgraded to the level given.
    Module::Cars::Car& CatalogueCar(int level) {
        // Each call rewrites the same fixture car, so a reference from an earlier call sees the
        // new level too.
        catalogueCar.id = 9001;
        PlayerDB::Cars().UnlockFree(catalogueCar.id, 1);
        const int rows = Module::Cars::CarSettings::Instance().GetUpgradesSpecsNum();
        // One full set of upgrade rows makes a level: with 5 rows, level 2 would need 10 upgrades.
        // The count is cast to eight bits, so rows times level must not exceed 255.
        PlayerDB::Cars().GetVehicleData(catalogueCar.id).upgradedNum = static_cast<std::uint8_t>(rows * level);
        EXPECT_EQ(catalogueCar.GetUpgradeLevel(), level);
        return catalogueCar;
    }

    engine::Transform& SpawnObject(const Vector3& position) {
        engine::SceneObject& spawn = engine::SceneObject::Create("spawn");
        spawn.GetTransform().SetPosition(position);
        return spawn.GetTransform();
    }

    // A member rather than a local, because a controller's Data is given its address and it must
    // outlast the helper that fills it.
    Module::Cars::Car catalogueCar;
};

TEST_F(CarSetUpTest, ThePlayersRaceSetUpPlacesClearsAndPreparesTheCar) {
    CarController& car = SpawnCar();
    auto spy = std::make_unique<SpyVisuals>();
    // Taken before the move. The car then owns the spy, and this reference is good while the car
    // keeps those visuals.
    const SpyVisuals& visuals = *spy;
    car.visuals = std::move(spy);
    car.SetIsPlayer(true);
    // These values differ from the ones the race set-up must leave, so the checks below show a
    // real reset and not a fresh car's defaults.
    car.isMenuCar = true;
    car.SpeedFactor = 0.6f;
    car.Rigid->SetIsKinematic(true);
    gameMode.rallycross = true;

    car.SetPlayerForGame(Module::Cars::FinishStyle::SlowDown, Spawn({5, 0.6f, -3}, 90, 1.5f), false);

    EXPECT_TRUE(Near(car.GetTransform().Position(), Vector3(5, 0.6f, -3)));
    EXPECT_TRUE(Near(car.GetTransform().Forward(), Vector3(1, 0, 0)));
    EXPECT_EQ(car.finishStyle, Module::Cars::FinishStyle::SlowDown);
    EXPECT_TRUE(car.HasJokerPath());
    EXPECT_FLOAT_EQ(car.assists->spawnOffset, 1.5f);
    EXPECT_FALSE(car.isMenuCar);
    EXPECT_FLOAT_EQ(car.SpeedFactor, 0.0f);
    EXPECT_FALSE(car.Rigid->IsKinematic());
    EXPECT_TRUE(car.Rigid->UseGravity());
    EXPECT_TRUE(car.wheels->IsEnabled());
    EXPECT_TRUE(AllInited(car.engine, car.skidCalculus, car.assists, car.inputs, car.arcade));
    EXPECT_TRUE(AllEnabled(car.engine, car.skidCalculus, car.arcade));
    // The inputs are initialised but stay off, because the car is not active yet.
    EXPECT_FALSE(car.inputs->Enabled());
    EXPECT_TRUE(car.IsUpdateRunning() && car.IsFixedUpdateRunning());
    // Without a game manager no per-race module is made and the car waits.
    EXPECT_FALSE(car.Active());
    EXPECT_FALSE(car.turbo || car.drift || car.hiSpeed);
    EXPECT_EQ(car.State(), RaceState::None);

    // The race visuals come at 0.2 s of real time, the sound at 0.5 s.
    EXPECT_EQ(visuals.ingameSettings, 0);
    // Scaled time stands still from here, so the delays can run out only if they count real time.
    engine::Time::SetTimeScale(0.0f);
    // 0.24 s is past the visuals' delay but short of the sound's. The further 0.3 s makes 0.54 s
    // and passes both.
    RunSeconds(0.24f);
    EXPECT_EQ(visuals.ingameSettings, 1);
    EXPECT_TRUE(visuals.enabling);
    EXPECT_FALSE(car.sound->Inited());
    RunSeconds(0.3f);
    EXPECT_TRUE(car.sound->Inited());
}

// The tutorial grants the turbo by itself, even without catalogue data. Otherwise the mode must
// allow it and the car must have an upgrade level above 0: with the mode on, level 0 gets none and
// level 1 does, while level 2 with the mode off gets none.
TEST_F(CarSetUpTest, ThePlayersTurboNeedsAnUpgradedCarOrTheTutorial) {
    struct Case {
        bool tutorial;
        bool modeTurbo;
        int level;
        bool withCar;
        bool turbo;
    };
    const Case cases[] = {
        {false, true, 0, true, false}, {false, true, 1, true, true},   {true, false, 0, true, true},
        {true, false, 0, false, true}, {false, false, 2, true, false}, {false, true, 2, false, false},
    };
    // Gives the game manager a phase, so that it counts as present; without one the set-up makes
    // no per-race modules.
    gameManager.SetPhase(Phase::LEVEL_LOADED);
    for (const Case& c : cases) {
        gameMode.tutorial = c.tutorial;
        gameMode.turboModule = c.modeTurbo;
        CarController& car = SpawnCar();
        car.SetIsPlayer(true);
        car.Data = c.withCar ? &CatalogueCar(c.level) : nullptr;

        car.SetPlayerForGame(Module::Cars::FinishStyle::Drive, Spawn({0, 0.6f, 0}, 0), false);

        EXPECT_EQ(static_cast<bool>(car.turbo), c.turbo)
            << "tutorial " << c.tutorial << ", level " << c.level << ", car " << c.withCar;
        EXPECT_EQ(car.turboModuleEnabled, c.turbo);
        // The player's click handler must exist exactly when the turbo does.
        EXPECT_EQ(InputManager::RunOnTurboClick.IsEmpty(), !c.turbo);
        car.DestroyCar();
        RunFrames(1);
        // The click event is static and outlives the car, so it is emptied to let the next case
        // check it from scratch.
        InputManager::RunOnTurboClick.Clear();
    }
}

// StartLine leaves the car inactive in state None. Drive activates it at once, in Started, or in
// OutOfDriftZone when the mode is a drift type. The inputs follow the active flag, and in each
// case the autopilot is the driver, though this is the player's car.
TEST_F(CarSetUpTest, WithAGameModeThePlayerGetsTheRaceModulesAndStartsByTheIntroMode) {
    struct Case {
        Module::Cars::IntroMode intro;
        bool driftType;
        bool active;
        RaceState state;
    };
    const Case cases[] = {
        {Module::Cars::IntroMode::StartLine, false, false, RaceState::None},
        {Module::Cars::IntroMode::Drive, false, true, RaceState::Started},
        {Module::Cars::IntroMode::Drive, true, true, RaceState::OutOfDriftZone},
    };
    gameManager.SetPhase(Phase::LEVEL_LOADED);
    gameMode.driftModule = true;
    gameMode.hiSpeedModule = true;
    for (const Case& c : cases) {
        gameMode.introMode = c.intro;
        gameMode.driftType = c.driftType;
        CarController& car = SpawnCar();
        car.SetIsPlayer(true);

        car.SetPlayerForGame(Module::Cars::FinishStyle::Drive, Spawn({0, 0.6f, 0}, 0), false);

        EXPECT_TRUE(car.drift && car.hiSpeed);
        EXPECT_TRUE(car.DriftModuleReady() && car.HiSpeedModuleReady());
        EXPECT_EQ(car.Active(), c.active);
        EXPECT_EQ(car.State(), c.state);
        EXPECT_EQ(car.driver, Module::Cars::Driver::AutoPilot);
        EXPECT_EQ(car.inputs->Enabled(), c.active);
        car.DestroyCar();
        RunFrames(1);
    }
}

// A rival's level comes from its racer record instead of catalogue data. It needs both the mode's
// permission and a level above 0: level 2 gets a turbo with the mode on and none with it off.
TEST_F(CarSetUpTest, ARivalGetsATurboByItsUpgradeLevelTheAutopilotAndItsAI) {
    struct Case {
        int upgradeLevel;
        bool modeTurbo;
        bool turbo;
    };
    gameManager.SetPhase(Phase::LEVEL_LOADED);
    for (const Case& c : {Case{0, true, false}, Case{2, true, true}, Case{2, false, false}}) {
        gameMode.turboModule = c.modeTurbo;
        Module::Core::CarRacer rival;
        rival.carUpgradeLevel = c.upgradeLevel;
        CarController& car = SpawnCar();
        // Switched on by hand so that the set-up has something to clear; a rival must come out
        // with both off.
        car.driftModuleEnabled = car.hiSpeedModuleEnabled = true;

        car.SetRivalForGame(rival, Spawn({2, 0.6f, 4}, 180), Module::Core::Difficulty::Hard);

        EXPECT_EQ(static_cast<bool>(car.turbo), c.turbo) << c.upgradeLevel;
        // A rival's turbo must not hang on the player's click, or the player's button would fire
        // it.
        EXPECT_TRUE(InputManager::RunOnTurboClick.IsEmpty());
        EXPECT_FALSE(car.driftModuleEnabled || car.hiSpeedModuleEnabled);
        EXPECT_TRUE(Near(car.GetTransform().Position(), Vector3(2, 0.6f, 4)));
        EXPECT_EQ(car.driver, Module::Cars::Driver::AutoPilot);
        EXPECT_TRUE(car.inputs->Enabled());
        EXPECT_TRUE(car.ai->Inited());
        EXPECT_EQ(car.ai->difficulty, Module::Core::Difficulty::Hard);
        EXPECT_TRUE(car.IsUpdateRunning() && car.IsFixedUpdateRunning());
        car.DestroyCar();
        RunFrames(1);
    }
}

TEST_F(CarSetUpTest, TheGarageCarSitsOnItsSpawnAndTurnsKinematicAfterHalfASecond) {
    CarController& car = SpawnCar();
    engine::Transform& spawn = SpawnObject({1, 1, 1});

    car.SetPlayerForMenu(&spawn);

    EXPECT_TRUE(car.isMenuCar && car.IsPlayer());
    EXPECT_EQ(car.GetTransform().Parent(), &spawn);
    // The garage puts the car 0.2 below its spawn object: a height of 1 becomes 0.8, while x and z
    // are kept.
    EXPECT_TRUE(Near(car.GetTransform().Position(), Vector3(1, 0.8f, 1)));
    EXPECT_FLOAT_EQ(car.wheels->fl->steerAngle, 12.0f);
    EXPECT_FLOAT_EQ(car.wheels->fl->suspensionDistance, car.wheels->fl->minSuspension);
    // 0.48 s is just short of the delay and the next 0.04 s takes it to 0.52 s. From then on the
    // body is kinematic and both wheels and controller are disabled.
    RunSeconds(0.48f);
    EXPECT_FALSE(car.Rigid->IsKinematic());
    RunSeconds(0.04f);
    EXPECT_TRUE(car.Rigid->IsKinematic());
    EXPECT_FALSE(car.wheels->IsEnabled());
    EXPECT_FALSE(car.IsEnabled());
}

TEST_F(CarSetUpTest, TheVersusScreenSteersThePlayerAwayAndLeavesTheRivalWhereItWasMade) {
    CarController& player = SpawnCar();
    engine::Transform& spawn = SpawnObject({0, 1, 0});
    player.SetForVS(true, &spawn);
    // The same angle as in the garage, but to the other side.
    EXPECT_FLOAT_EQ(player.wheels->fl->steerAngle, -12.0f);
    EXPECT_EQ(player.GetTransform().Parent(), &spawn);

    CarController& rival = SpawnCar({6, 0.6f, 0});
    // A marker: Clear would set this to 0, so finding 0.4 afterwards shows that the rival's speed
    // factor was not reset.
    rival.SpeedFactor = 0.4f;
    rival.SetForVS(false, &spawn);
    EXPECT_TRUE(rival.isMenuCar);
    EXPECT_FALSE(rival.IsPlayer());
    EXPECT_EQ(rival.GetTransform().Parent(), nullptr);
    EXPECT_TRUE(Near(rival.GetTransform().Position(), Vector3(6, 0.6f, 0)));
    EXPECT_FLOAT_EQ(rival.SpeedFactor, 0.4f);
    RunSeconds(0.52f);
    EXPECT_TRUE(rival.Rigid->IsKinematic());
}

TEST_F(CarSetUpTest, ThePodiumCarStopsItsModulesAndTurnsKinematicAfterARealSecond) {
    CarController& car = SpawnCar();
    // The modules are switched on first, since finding them disabled later would otherwise prove
    // nothing.
    for (Module::Cars::SubModule* module : Modules(car.engine, car.inputs, car.arcade)) {
        module->Initialize(&car);
        module->SetEnabled(true);
    }
    engine::Transform& spawn = SpawnObject({3, 1, 3});

    car.SetPlayerForPodium(&spawn);

    EXPECT_TRUE(car.isMenuCar);
    for (const Module::Cars::SubModule* module : Modules(car.engine, car.inputs, car.arcade)) {
        EXPECT_FALSE(module->Enabled());
    }
    // Unlike the garage, the podium keeps the spawn object's full height.
    EXPECT_TRUE(Near(car.GetTransform().Position(), Vector3(3, 1, 3)));
    EXPECT_TRUE(car.IsEnabled() && car.wheels->IsEnabled());
    EXPECT_FLOAT_EQ(car.wheels->fr->steerAngle, -12.0f);
    engine::Time::SetTimeScale(0.0f);
    // Scaled time is stopped, so only real time counts: 0.98 s is still too early and 1.02 s is
    // past the delay.
    RunSeconds(0.98f);
    EXPECT_FALSE(car.Rigid->IsKinematic());
    RunSeconds(0.04f);
    EXPECT_TRUE(car.Rigid->IsKinematic());
    EXPECT_FALSE(car.wheels->IsEnabled());
}

TEST_F(CarSetUpTest, ClearLeavesTheCarAtRestAndOutOfTheRace) {
    CarController& car = SpawnCar({0, 5, 0});
    // Without gravity and well above the ground, neither a fall nor a contact alters the
    // velocities set below.
    car.Rigid->SetUseGravity(false);
    RunFrames(1);
    car.SetActive(true, Module::Cars::Driver::Player);
    car.Rigid->SetVelocity({1, 2, 3});
    car.Rigid->SetAngularVelocity({0, 1, 0});
    car.SetHasCollision(true);
    car.SetIsRecovering(true);
    car.isCollidingBarrier = Probe(car).isCollidingWithCar() = Probe(car).shouldRecover() = true;
    car.ParticleFactor = car.SpeedFactor = 0.5f;
    car.IsTurboTimeout = false;
    Probe(car).deltaTime() = Probe(car).fixedDeltaTime() = 0.1f;
    Probe(car).wrongWayCheckTimer() = Probe(car).waitForRecoverSeconds() = Probe(car).recoverTimeout() =
        Probe(car).collidingTimer() = 1.0f;
    car.wheels->fl->motorTorque = 500.0f;

    car.Clear();

    EXPECT_FALSE(car.Active());
    EXPECT_EQ(car.State(), RaceState::None);
    EXPECT_TRUE(Near(car.Rigid->Velocity(), Vector3::Zero()));
    EXPECT_TRUE(Near(car.Rigid->AngularVelocity(), Vector3::Zero()));
    EXPECT_FALSE(car.HasCollision() || car.IsRecovering() || car.isCollidingBarrier ||
                 Probe(car).isCollidingWithCar() || Probe(car).shouldRecover());
    EXPECT_TRUE(car.IsTurboTimeout);
    EXPECT_FLOAT_EQ(car.ParticleFactor, 0.0f);
    EXPECT_FLOAT_EQ(car.SpeedFactor, 0.0f);
    // The time steps go back to small values above zero, a different one for each tick, and not to
    // 0.
    EXPECT_FLOAT_EQ(Probe(car).deltaTime(), 0.02f);
    EXPECT_FLOAT_EQ(Probe(car).fixedDeltaTime(), 0.03f);
    // Each timer was set to 1, so the sum starts at 4, and a single timer left alone would still
    // show as 1.
    EXPECT_FLOAT_EQ(Probe(car).wrongWayCheckTimer() + Probe(car).waitForRecoverSeconds() + Probe(car).recoverTimeout() +
                        Probe(car).collidingTimer(),
                    0);
    EXPECT_FLOAT_EQ(car.wheels->fl->motorTorque, 0.0f);
}

TEST_F(CarSetUpTest, TrackSettingsThatArriveAfterTheSetUpAreTakenOnTheirFirstFrame) {
    // The loaded test scene carries track settings of its own. They are destroyed so that both
    // cars are set up with none to take.
    engine::DestroyNow(&Module::Core::TrackSettings::Instance()->GetSceneObject());
    ASSERT_EQ(Module::Core::TrackSettings::Instance(), nullptr);
    CarController& player = SpawnCar();
    player.SetIsPlayer(true);
    player.SetPlayerForGame(Module::Cars::FinishStyle::Drive, Spawn({0, 0.6f, 0}, 0), false);
    Module::Core::CarRacer rival;
    CarController& gone = SpawnCar({4, 0.6f, 0});
    gone.SetRivalForGame(rival, Spawn({4, 0.6f, 0}, 0), Module::Core::Difficulty::Easy);
    const float braking = player.assists->brakingIntensity;
    RunFrames(3);
    EXPECT_FLOAT_EQ(player.assists->brakingIntensity, braking);
    // A car taken down while it waits stops waiting.
    gone.DestroyCar();
    RunFrames(1);

    // The test keeps its share of the view, so writing to track after publishing changes the
    // published object itself.
    auto view = std::make_shared<Module::Cars::TrackView>();
    Module::Cars::TrackView& track = *view;
    track.braking = 0.55f;
    track.cautionAngle = 48.0f;
    track.positionOffset = 3.0f;
    track.positionSpeedFactor = 0.1f;
    track.rotationOffset = 2.0f;
    track.rotationSpeedFactor = 0.2f;
    track.offroadCheckEnabled = true;
    track.offroadRecoverForce = 25000.0f;
    track.comZ = 0.04f;
    Module::Cars::TrackView::Publish(view);
    // Publishing alone does not touch the car; it takes the values in the frame that follows.
    EXPECT_FLOAT_EQ(player.assists->brakingIntensity, braking);
    EXPECT_FALSE(player.Tuning().onTrack);
    RunFrames(1);

    EXPECT_FLOAT_EQ(player.assists->brakingIntensity, 0.55f);
    EXPECT_FLOAT_EQ(player.assists->cautionAngle, 48.0f);
    EXPECT_FLOAT_EQ(player.WP_Tracker->positionOffset, 3.0f);
    EXPECT_FLOAT_EQ(player.WP_Tracker->positionSpeedFactor, 0.1f);
    EXPECT_FLOAT_EQ(player.WP_Tracker->rotationOffset, 2.0f);
    EXPECT_FLOAT_EQ(player.WP_Tracker->rotationSpeedFactor, 0.2f);
    EXPECT_TRUE(player.Tuning().onTrack);
    EXPECT_TRUE(player.Tuning().offroadCheckEnabled);
    EXPECT_FLOAT_EQ(player.Tuning().offroadRecoverForce, 25000.0f);
    EXPECT_FLOAT_EQ(player.Tuning().comZ, 0.04f);
    // Taken once: a later change of the settings waits for the next set-up.
    track.braking = 0.1f;
    RunFrames(2);
    EXPECT_FLOAT_EQ(player.assists->brakingIntensity, 0.55f);
}

TEST_F(CarSetUpTest, ARivalSetUpAfterTheVersusScreenIsEnabledAndTickedAgain) {
    Module::Core::CarRacer rival;
    CarController& car = SpawnCar();
    engine::Transform& spawn = SpawnObject({0, 1, 0});
    car.SetForVS(false, &spawn);
    // Thirty frames carry the car past the versus screen's delay. The asserts below stop the test
    // if it has not gone to rest, as there would then be nothing to undo.
    RunFrames(30);
    ASSERT_FALSE(car.IsEnabled());
    ASSERT_TRUE(car.Rigid->IsKinematic());
    ASSERT_FALSE(car.wheels->IsEnabled());

    car.SetRivalForGame(rival, Spawn({3, 0.6f, 0}, 0), Module::Core::Difficulty::Medium);

    EXPECT_TRUE(car.IsEnabled());
    EXPECT_FALSE(car.isMenuCar);
    EXPECT_FALSE(car.Rigid->IsKinematic());
    EXPECT_TRUE(car.wheels->IsEnabled());
    EXPECT_TRUE(car.IsUpdateRunning() && car.IsFixedUpdateRunning());
    // Ticked again: the car settles on its wheels and its frame tick keeps its time step.
    Probe(car).deltaTime() = 0.0f;
    Probe(car).fixedDeltaTime() = 0.0f;
    RunFrames(30);
    EXPECT_GT(Probe(car).deltaTime(), 0.0f);
    EXPECT_GT(Probe(car).fixedDeltaTime(), 0.0f);
    EXPECT_GE(car.wheels->GroundedWheels(), 3);
    const Vector3 at = car.GetTransform().Position();
    // The height is left out because the car settles on its suspension; along the ground it may
    // drift slightly.
    EXPECT_TRUE(Near(Vector3(at.x, 0, at.z), Vector3(3, 0, 0), 0.1f));
}

TEST_F(CarSetUpTest, EveryCarTakesAChangeOfThePlayersDrivingOptionsAtOnce) {
    CarController& player = SpawnCar();
    player.SetIsPlayer(true);
    // No set-up call is made in this test, so the inputs are initialised by hand. The rival goes
    // without that and must still follow the options.
    player.inputs->Initialize(&player);
    CarController& rival = SpawnCar({4, 0.6f, 0});
    EXPECT_TRUE(player.inputs->HandbrakeManual());
    EXPECT_FALSE(player.Tuning().autoThrottle || player.Tuning().autoHandbrake || player.Tuning().tilt);

    InputManager::SetAutoThrottle(true);
    InputManager::SetAutoHandbrake(true);
    EXPECT_TRUE(player.Tuning().autoThrottle && rival.Tuning().autoThrottle);
    EXPECT_TRUE(player.Tuning().autoHandbrake && rival.Tuning().autoHandbrake);
    // The module's answer is the reverse of the automatic handbrake option.
    EXPECT_FALSE(player.inputs->HandbrakeManual());

    InputManager::SetControl(SteeringControl::Tilt);
    EXPECT_TRUE(player.Tuning().tilt && rival.Tuning().tilt);
    InputManager::SetControl(SteeringControl::Buttons);
    EXPECT_FALSE(player.Tuning().tilt);

    // A car taken down hears no more.
    rival.DestroyCar();
    RunFrames(1);
    InputManager::SetAutoThrottle(false);
    EXPECT_FALSE(player.Tuning().autoThrottle);
}

} // namespace
