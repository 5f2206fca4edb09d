/*
 * Feeds the same raw throttle, brake, steering and handbrake to a car through four routes and
 * checks that the processed inputs come out identical. Process spawns a fresh car, sets up the
 * chosen producer, updates the inputs once and copies the results before the car is destroyed. The
 * scripted gamepad run is the reference for the other three, and the recording route first takes
 * its frame from a gamepad-driven car. Pad state outlives a run, so it has to be released in
 * between.
 */
#include "cars/controller/CarTest.h"
#include "cars/modules/Assists.h"
#include "cars/modules/ControlsRecording.h"
#include "cars/modules/Inputs.h"
#include "engine/input/ScriptedInput.h"
#include "foundation/input/InputLayerTest.h"
#include "support/ScopedService.h"
#include "tools/ScriptControls.h"

#include <memory>
#include <string>
#include <vector>

using Module::Cars::CarController;
using Module::Cars::Driver;

namespace {

// The values the other modules read after the input module's post-processing.
struct Processed {
    float accel;
    float brake;
    float steer;
    float steerAngle;
    bool gas;
    bool braking;
    bool handbrakePressed;
    bool handbrakeActive;

    // The floats are compared exactly, so a producer that loses even one rounding step on the way
    // fails the test.
    friend bool operator==(const Processed&, const Processed&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Processed& p) {
        return out << "{accel " << p.accel << ", brake " << p.brake << ", steer " << p.steer << ", angle "
                   << p.steerAngle << ", gas " << p.gas << ", braking " << p.braking << ", handbrake "
                   << p.handbrakePressed << "/" << p.handbrakeActive << "}";
    }
};

// One frame's raw controls; the autopilot never pulls the handbrake.
struct Row {
    float throttle;
    float brake;
    float steer;
    bool handbrake;
};

enum class Producer { InputLayer, Autopilot, Script, Recording };

const char* Name(Producer producer) {
    // Indexed by the enumerator's value, so the order must follow Producer: Autopilot is 1 and
    // picks "autopilot".
    constexpr const char* names[] = {"input layer", "autopilot", "script", "recording"};
    return names[static_cast<int>(producer)];
}

class ControlsProducersTest : public cars_test::CarTest {
protected:
    void SetUp() override {
        CarTest::SetUp();
        engine::Input::SetBackend(scripted);
        settings.steeringControl = SteeringControl::Gamepad;
        InputManager::SetControl(SteeringControl::Gamepad);
        pad = scripted->ConnectGamepad("Pad");
        // Past the first second, so the hit at time 0 no longer holds the handbrake off.
        RunFrames(60);
    }

    // A fresh player's car with the assists off, so no help is blended in; the row's controls from the producer.
    Processed Process(Producer producer, const Row& row) {
        CarController& car = SpawnCar({0, 0, 0});
        car.SetIsPlayer(true);
        car.driver = producer == Producer::Autopilot ? Driver::AutoPilot : Driver::Player;
        car.assists->Initialize(&car);
        car.inputs->Initialize(&car);
        car.inputs->SetEnabled(true);
        // HoldPad presses the handbrake button but never lets go of it, so without this a
        // handbrake row would leak into the next run.
        ReleasePad();
        switch (producer) {
        case Producer::InputLayer:
            HoldPad(row);
            break;
        case Producer::Autopilot:
            car.assists->SetEnabled(true);
            car.assists->AccelInput = row.throttle;
            car.assists->BrakeInput = row.brake;
            car.assists->SteeringInput = row.steer;
            break;
        case Producer::Script: {
            Module::Cars::DriveScript script;
            std::string error;
            // The row {0.5, 0, -0.8, true} becomes "0 0.500000 0.000000 -0.800000 1".
            // std::to_string keeps six decimals, so a row value that needs more would be rounded
            // here and could miss the exact comparison.
            const std::string line = "0 " + std::to_string(row.throttle) + " " + std::to_string(row.brake) + " " +
                                     std::to_string(row.steer) + (row.handbrake ? " 1" : " 0");
            EXPECT_TRUE(Module::Cars::DriveScript::Parse(line, script, error)) << error;
            car.inputs->SetControlsSource(std::make_unique<Module::Cars::ScriptControls>(script));
            break;
        }
        case Producer::Recording: {
            // What the input layer gave, taken from a first car and played into this one.
            CarControls taken = TakenFromTheInputLayer(row);
            Module::Cars::ControlsRecording recording;
            recording.frames.push_back(taken);
            car.inputs->SetControlsSource(std::make_unique<Module::Cars::RecordedControls>(recording));
            break;
        }
        }
        car.inputs->Update(FrameTime());
        const Module::Cars::Inputs& inputs = *car.inputs;
        // Filled by position, so the order must follow the fields of Processed. The values are
        // copied out now because inputs refers into the car that is destroyed next.
        Processed processed{inputs.accelInput, inputs.brakeInput,   inputs.steeringInput,    inputs.steerAngle,
                            inputs.gasPressed, inputs.brakePressed, inputs.HandbrakePressed, inputs.HandbrakeActive};
        car.DestroyCar();
        RunFrames(1);
        return processed;
    }

    CarControls TakenFromTheInputLayer(const Row& row) {
        // Spawned 10 units along z from the car in Process, which still exists while this one is
        // recorded.
        CarController& car = SpawnCar({0, 0, 10});
        car.SetIsPlayer(true);
        car.driver = Driver::Player;
        car.inputs->Initialize(&car);
        car.inputs->SetEnabled(true);
        Module::Cars::ControlsRecording recording;
        car.inputs->RecordInto(&recording);
        HoldPad(row);
        // This is the one update meant to be recorded; the size check below would catch the frames
        // run around it adding more.
        car.inputs->Update(FrameTime());
        // Back to rest before the caller updates its own car, so the held pad cannot stand in for
        // the recorded controls.
        ReleasePad();
        car.DestroyCar();
        RunFrames(1);
        EXPECT_EQ(recording.frames.size(), 1u);
        // EXPECT_EQ does not stop the function, and front() on an empty vector is undefined, so a
        // failed recording yields default controls.
        return recording.frames.empty() ? CarControls{} : recording.frames.front();
    }

    // The gamepad held as the row says, for the next frame.
    void HoldPad(const Row& row) {
        scripted->SetAxis(pad, "Right_Trigger", row.throttle);
        scripted->SetAxis(pad, "Left_Trigger", row.brake);
        scripted->SetAxis(pad, "Left_Stick_Horizontal", row.steer);
        if (row.handbrake) {
            scripted->PressButton(pad, "A");
        }
        RunFrames(1);
    }

    void ReleasePad() {
        for (const char* axis : {"Right_Trigger", "Left_Trigger", "Left_Stick_Horizontal"}) {
            scripted->SetAxis(pad, axis, 0.0f);
        }
        scripted->ReleaseButton(pad, "A");
    }

    std::shared_ptr<engine::ScriptedInput> scripted = std::make_shared<engine::ScriptedInput>();
    input_layer_test::FakeInputSettings settings;
    // Declared after settings, which it refers to, so that it is taken down first: members are
    // destroyed in reverse order.
    testing_support::ScopedService<InputSettings> installedSettings{settings};
    int pad = 0;
};

TEST_F(ControlsProducersTest, TheSameRawControlsComeOutTheSameWhicheverProducerGivesThem) {
    const Row rows[] = {
        {0.0f, 0.0f, 0.0f, false},  {0.7f, 0.0f, -0.4f, false},  {1.0f, 0.0f, 1.0f, false}, {0.0f, 0.6f, 0.3f, false},
        {0.0f, 1.0f, -1.0f, false}, {0.25f, 0.0f, 0.05f, false}, {0.5f, 0.0f, -0.8f, true}, {0.0f, 0.0f, 0.6f, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "throttle " << row.throttle << ", brake " << row.brake << ", steer "
                                        << row.steer << ", handbrake " << row.handbrake);
        const Processed expected = Process(Producer::InputLayer, row);
        // Four producers agreeing on a wrong value would pass the comparison below, so the
        // reference itself is tied to the row. Brake is compared between producers only.
        EXPECT_NEAR(expected.accel, row.throttle, 1e-6f);
        EXPECT_NEAR(expected.steer, row.steer, 1e-6f);
        for (Producer producer : {Producer::Autopilot, Producer::Script, Producer::Recording}) {
            // The autopilot branch has no field to put the handbrake in, so it is compared on six
            // of the eight rows.
            if (producer == Producer::Autopilot && row.handbrake) {
                continue;
            }
            EXPECT_EQ(Process(producer, row), expected) << Name(producer);
        }
    }
}

} // namespace
