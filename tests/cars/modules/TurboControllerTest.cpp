/*
 * Checks how the car passes turbo presses on to its turbo module and how it reacts when a boost
 * starts and ends. PerformTurbo guards the way in, and the module's OnStateChanged leads back to
 * the car, which relays the change to its visuals and sound and sets the steering scale and the
 * turbo timeout. The visuals and sound here are recorders that write into one shared log, so the
 * order of the relayed calls can be checked across both.
 */
#include "cars/controller/CarController.h"

#include "cars/controller/RecordingModules.h"
#include "cars/modules/ControlsRecording.h"
#include "cars/modules/Inputs.h"
#include "cars/modules/TurboModule.h"
#include "cars/modules/TurboTest.h"
#include "cars/presentation/CarSoundSeam.h"
#include "cars/presentation/CarVisualsSeam.h"

#include <memory>
#include <string>
#include <vector>

using Module::Cars::CarController;

namespace {

// The turbo's relays to the car's visuals and sound.
class TurboVisuals : public Module::Cars::CarVisualsSeam {
public:
    // The log is held by reference and belongs to the test fixture, so it has to outlive the car
    // that owns this recorder.
    explicit TurboVisuals(std::vector<std::string>& log) : log(log) {}
    void ChangeTurboState(bool state) override { log.push_back(state ? "particles on" : "particles off"); }

private:
    std::vector<std::string>& log;
};

class TurboSound : public Module::Cars::CarSoundSeam {
public:
    explicit TurboSound(std::vector<std::string>& log) : log(log) {}
    void OnTurboPressed(int level) override { log.push_back("pressed " + std::to_string(level)); }
    void OnTurboEnd() override { log.push_back("end"); }

private:
    std::vector<std::string>& log;
};

class TurboControllerTest : public cars_test::TurboTest {
protected:
    // A racing car whose turbo is charged.
    CarController& CarWithTurbo(bool player, int upgradeLevel = 1) {
        // The turbo starts half a charge short of full (0.5 of 1, or 2.5 of 3), so Charge has to
        // run a real filling. The state callback is bound by hand, since the car's reaction
        // depends on it. The car is not yet active on return; tests that want it driven set the
        // flag themselves.
        CarController& car = RacingCar(player);
        car.visuals = std::make_unique<TurboVisuals>(log);
        car.sound = std::make_unique<TurboSound>(log);
        car.turbo = Turbo(car, upgradeLevel, static_cast<float>(upgradeLevel) - 0.5f);
        car.turbo->OnStateChanged.Add(&car, &CarController::OnTurboStateChanged);
        Charge(*car.turbo);
        return car;
    }

    std::vector<std::string> log;
};

TEST_F(TurboControllerTest, TheTurboFactorIsTheBoostsStrengthWhileTheRaceHasATurbo) {
    CarController& car = CarWithTurbo(true);
    EXPECT_TRUE(car.TurboModuleExists() && car.TurboModuleReady());
    EXPECT_FALSE(car.IsTurboRunning());
    EXPECT_FLOAT_EQ(car.GetTurboFactor(), 0.0f);
    car.SetActiveFlag(true);
    car.PerformTurbo();
    EXPECT_TRUE(car.IsTurboRunning());
    EXPECT_FLOAT_EQ(car.GetTurboFactor(), 1.0f);

    // Switching the module off for the race hides a boost that is still under way: it no longer
    // exists, runs or adds any factor. TurboModuleReady looks past the switch and turns false only
    // when the module itself is gone.
    car.turboModuleEnabled = false;
    EXPECT_FALSE(car.TurboModuleExists() || car.IsTurboRunning());
    EXPECT_FLOAT_EQ(car.GetTurboFactor(), 0.0f);
    EXPECT_TRUE(car.TurboModuleReady());
    car.turboModuleEnabled = true;
    car.turbo.reset();
    EXPECT_FALSE(car.TurboModuleReady());
    EXPECT_FLOAT_EQ(car.GetTurboFactor(), 0.0f);
}

// The first press comes while the car is not active and must leave the charge untouched, so that
// the same charge can fire once the car is driven.
TEST_F(TurboControllerTest, TheTurboButtonFiresOnlyADrivenCar) {
    CarController& car = CarWithTurbo(true);
    car.PerformTurbo();
    EXPECT_TRUE(car.turbo->IsCharged());
    car.SetActiveFlag(true);
    car.PerformTurbo();
    EXPECT_TRUE(car.turbo->IsPerforming());
}

// A turbo press in the player's controls (the gamepad's key, a script, a recording) fires the bound turbo in the
// frame tick, where the gamepad's keys are read.
TEST_F(TurboControllerTest, ATurboPressInThePlayersControlsFiresTheTurbo) {
    // The round without a press shows that the tick alone does not fire a charged turbo.
    for (bool pressed : {false, true}) {
        SCOPED_TRACE(pressed);
        CarController& car = CarWithTurbo(true);
        car.driver = Module::Cars::Driver::Player;
        car.inputs->Initialize(&car);
        car.inputs->SetEnabled(true);
        car.SetActiveFlag(true);
        InputManager::RunOnTurboClick.Add(&car, &CarController::PerformTurbo);
        CarControls press;
        press.turbo = pressed;
        car.inputs->SetControlsSource(
            std::make_unique<Module::Cars::RecordedControls>(Module::Cars::ControlsRecording{{press}}));

        car.OnUpdate();

        EXPECT_EQ(car.turbo->IsPerforming(), pressed);
        // The callback points at this car and is shared through InputManager, so it is cleared
        // before the car is destroyed; otherwise the next round's press would reach a car that is
        // gone.
        InputManager::RunOnTurboClick.Clear();
        car.DestroyCar();
        RunFrames(1);
    }
}

TEST_F(TurboControllerTest, ABoostHoldsTheTurboTimeoutUntil035SecondsAfterItAndPlaysThePlayersSound) {
    struct Case {
        bool player;
        std::vector<std::string> relayed;
    };
    // The sound gets the zero-based level, so a turbo with three charges reports 2. A rival's
    // boost drives the particles but makes no sound.
    const Case cases[] = {
        {true, {"particles on", "pressed 2", "particles off", "end"}},
        {false, {"particles on", "particles off"}},
    };
    for (const Case& c : cases) {
        CarController& car = CarWithTurbo(c.player, 3);
        car.SetActiveFlag(true);
        car.turboSteering = 0.5f;
        car.PerformTurbo();
        EXPECT_FALSE(car.IsTurboTimeout);
        // The start of a boost resets the player's steering scale at once. A rival keeps its 0.5
        // until the timeout sets in.
        EXPECT_FLOAT_EQ(car.turboSteering, c.player ? 1.0f : 0.5f);
        car.turbo->Interrupt(false);
        EXPECT_EQ(log, c.relayed) << "player " << c.player;
        const int frames = FramesUntil(*car.turbo, [&] { return car.IsTurboTimeout; });
        EXPECT_NEAR(frames * FrameTime(), 0.35f, 1.5f * FrameTime()) << "player " << c.player;
        EXPECT_FLOAT_EQ(car.turboSteering, 1.0f);
        // All rounds write into the same log, so it is emptied before the next car is compared.
        log.clear();
        car.DestroyCar();
        RunFrames(1);
    }
}

TEST_F(TurboControllerTest, ABoostOfACarThatIsNotDrivenTurnsTheParticlesOffAndSoftensTheSteering) {
    CarController& car = CarWithTurbo(true);
    // Fires the module directly, past the check in PerformTurbo, so the car is told of a boost
    // while it is not active. It then takes the steering down to 0.82 and relays the change as if
    // a boost had ended.
    car.turbo->Perform();
    EXPECT_FLOAT_EQ(car.turboSteering, 0.82f);
    EXPECT_EQ(log, (std::vector<std::string>{"particles off", "end"}));
}

// The cars are given no speed, so they are below a fifth of their top speed. Braking then cuts the
// player's boost to 0.3 of its length, 2 s x 0.3 = 0.6 s. Without the brake, or for a rival, it
// stays at 2 s.
TEST_F(TurboControllerTest, BrakingBelowAFifthOfTheTopSpeedShortensThePlayersBoost) {
    struct Case {
        bool player;
        bool brake;
        float duration;
    };
    // The first level's boost lasts 2 s.
    for (const Case& c : {Case{true, true, 0.6f}, Case{true, false, 2.0f}, Case{false, true, 2.0f}}) {
        CarController& car = CarWithTurbo(c.player);
        cars_test::Calls calls;
        cars_test::RecordTicks(car, calls);
        car.SetActiveFlag(true);
        car.PerformTurbo();
        // Set after the boost has started, because the car's own tick is what notices the brake
        // and shortens a running boost.
        car.inputs->brakePressed = c.brake;

        car.OnUpdate();

        EXPECT_FLOAT_EQ(car.turbo->performDuration, c.duration) << "player " << c.player << ", brake " << c.brake;
        car.DestroyCar();
        RunFrames(1);
    }
}

} // namespace
