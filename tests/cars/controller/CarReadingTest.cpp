#include "cars/presentation/CarReading.h"
#include "cars/controller/CarTest.h"
#include "cars/controller/RecordingModules.h"
#include "cars/modules/Engine.h"
#include "cars/modules/Inputs.h"
#include "cars/modules/SkidCalculus.h"
#include "cars/presentation/CarSoundSeam.h"
#include "cars/presentation/CarVisualsSeam.h"
#include "cars/wheels/Wheels.h"

#include <memory>
#include <vector>

using Module::Cars::CarController;
using Module::Cars::CarReading;
using Module::Cars::RaceState;

namespace {

class CarReadingTest : public cars_test::CarTest {};

// Modules that change what they hold as they tick, so that a reading taken at the wrong place of the tick shows.
class TickingInputs : public Module::Cars::Inputs {
public:
    // Replaces the base update without calling it, so these three fields are all that changes. The
    // values are the opposite of, or far from, the ones the test sets first.
    void Update(float) override {
        accelInput = 0.9f;
        gasPressed = true;
        stopLightsOn = false;
    }
};

class TickingEngine : public Module::Cars::Engine {
public:
    // The base update is not called, so the engine's speed stays put during the tick and can be
    // compared afterwards.
    void Update(float) override {
        currentGear = 4;
        isShifting = false;
    }
};

class TickingSkid : public Module::Cars::SkidCalculus {
public:
    void Update(float) override { SlideAmount = 0.8f; }
};

// Presentation that keeps the car's reading as it ticks.
class ReadingVisuals : public Module::Cars::CarVisualsSeam {
public:
    // Keeps references, so both the car and the reading it fills must outlive this module.
    ReadingVisuals(const CarController& reader, CarReading& seen) : reader(reader), seen(seen) {}
    void Update(float) override { seen = reader.Reading(); }

private:
    const CarController& reader;
    CarReading& seen;
};

class ReadingSound : public Module::Cars::CarSoundSeam {
public:
    ReadingSound(const CarController& reader, CarReading& seen) : reader(reader), seen(seen) {}
    // The sound may be ticked through Update or IntroUpdate. Both store the reading, so the test
    // holds whichever of them the controller calls.
    void Update(float) override { seen = reader.Reading(); }
    void IntroUpdate(float) override { seen = reader.Reading(); }

private:
    const CarController& reader;
    CarReading& seen;
};

TEST_F(CarReadingTest, EachPresentationModuleReadsTheModulesAsTheyStandAtItsPlaceInTheFrame) {
    struct Case {
        const char* name;
        bool racing;
        // What the sound hears of the pedals, the gearbox and the slide: the modules tick before it while racing.
        float throttle;
        bool gasPressed;
        bool stopLightsOn;
        int gear;
        bool shifting;
        float slideAmount;
    };
    // Racing expects what the modules write in their tick: throttle 0.9, gear 4, slide 0.8. Before
    // the start it expects the values set by hand: 0.3, 2 and 0.1.
    const std::vector<Case> cases = {
        {"racing", true, 0.9f, true, false, 4, false, 0.8f},
        {"before the start", false, 0.3f, false, true, 2, true, 0.1f},
    };
    for (const Case& c : cases) {
        CarController& car = SpawnCar();
        cars_test::Calls log;
        cars_test::RecordTicks(car, log);
        CarReading seenByVisuals;
        CarReading seenBySound;
        car.inputs = std::make_unique<TickingInputs>();
        car.engine = std::make_unique<TickingEngine>();
        car.skidCalculus = std::make_unique<TickingSkid>();
        car.visuals = std::make_unique<ReadingVisuals>(car, seenByVisuals);
        car.sound = std::make_unique<ReadingSound>(car, seenBySound);
        // Set after the modules are swapped, since a new module brings its own values and would
        // discard these.
        car.inputs->accelInput = 0.3f;
        car.inputs->gasPressed = false;
        car.inputs->stopLightsOn = true;
        car.inputs->isReversing = true;
        car.engine->currentGear = 2;
        car.engine->isShifting = true;
        car.skidCalculus->SlideAmount = 0.1f;
        // These three belong to the controller and not to a module, and must reach the visuals
        // exactly as set here.
        car.manualRevRunning = true;
        car.angularVelocityY = 0.25f;
        car.localForwardVelocity = 12.0f;
        car.SetActiveFlag(c.racing);
        car.SetState(c.racing ? RaceState::Started : RaceState::None);

        car.OnUpdate();

        // The visuals tick before the pedals, the skid module and the engine.
        EXPECT_GT(car.SpeedFactor, 0.0f) << c.name;
        // The car's value is read after the tick, so equality means it was already settled when
        // the visuals ran. Exact comparison is right because the reading carries the same number.
        EXPECT_EQ(seenByVisuals.speedFactor, car.SpeedFactor) << c.name;
        EXPECT_EQ(seenByVisuals.particleFactor, car.ParticleFactor) << c.name;
        EXPECT_EQ(seenByVisuals.turboTimeout, car.IsTurboTimeout) << c.name;
        EXPECT_EQ(seenByVisuals.angularVelocityY, 0.25f) << c.name;
        EXPECT_EQ(seenByVisuals.localForwardVelocity, 12.0f) << c.name;
        EXPECT_TRUE(seenByVisuals.manualRevRunning) << c.name;
        // Still 0.1 even while racing, when the skid module's own update later sets 0.8.
        EXPECT_EQ(seenByVisuals.slideAmount, 0.1f) << c.name;
        EXPECT_EQ(seenByVisuals.throttle, 0.3f) << c.name;
        EXPECT_FALSE(seenByVisuals.gasPressed) << c.name;
        EXPECT_TRUE(seenByVisuals.stopLightsOn) << c.name;
        EXPECT_TRUE(seenByVisuals.reversing) << c.name;
        EXPECT_EQ(seenByVisuals.gear, 2) << c.name;
        EXPECT_TRUE(seenByVisuals.shifting) << c.name;
        EXPECT_EQ(seenByVisuals.groundedWheels, car.wheels->GroundedWheels()) << c.name;
        EXPECT_EQ(seenByVisuals.road, car.wheels->roadTag) << c.name;
        EXPECT_EQ(seenByVisuals.pathRate, car.GetPathRate()) << c.name;

        // The sound ticks after them.
        EXPECT_EQ(seenBySound.speedFactor, car.SpeedFactor) << c.name;
        // From here the expectation depends on the case, because the modules tick ahead of the
        // sound just while racing.
        EXPECT_EQ(seenBySound.throttle, c.throttle) << c.name;
        EXPECT_EQ(seenBySound.gasPressed, c.gasPressed) << c.name;
        EXPECT_EQ(seenBySound.stopLightsOn, c.stopLightsOn) << c.name;
        EXPECT_EQ(seenBySound.gear, c.gear) << c.name;
        EXPECT_EQ(seenBySound.shifting, c.shifting) << c.name;
        EXPECT_EQ(seenBySound.slideAmount, c.slideAmount) << c.name;
        EXPECT_EQ(seenBySound.rpm, car.engine->RPM()) << c.name;
        EXPECT_EQ(seenBySound.soundRPM, car.engine->_soundRPM) << "a fresh engine's sound speed: " << c.name;

        // The car goes while the log and the two readings its modules refer to are still in scope,
        // and the frame lets its removal finish before the next case spawns another.
        car.DestroyCar();
        RunFrames(1);
    }
}

} // namespace
