#pragma once

#include "cars/controller/CarTest.h"
#include "tools/DriveSession.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace cars_test {

// Cars driven by a script on the test road: asphalt lanes and a wide pad, a road side, rocky off-road, bumps and a
// ramp, each with its road settings.
class TestRoadTest : public CarTest {
protected:
    static constexpr int ClassicCar = 30001;

    // The cars on the spawn point, driven by the script from now on; the test road unless the setup says.
    Module::Cars::CarController& Drive(const std::string& script = "", const std::string& spawn = "Spawn",
                                       int carId = -1, int level = 0) {
        Module::Cars::DriveSetup setup;
        std::string error;
        EXPECT_TRUE(Module::Cars::DriveScript::Parse(script, setup.script, error)) << error;
        setup.spawn = spawn;
        setup.carId = carId;
        setup.level = level;
        EXPECT_TRUE(session.Start(setup, error)) << error;
        return session.Car(0);
    }

    void Run(float seconds) { session.RunFrames(static_cast<int>(std::lround(seconds / FrameTime()))); }
    Module::Cars::DriveCarState State() const { return session.State(0); }

    Module::Cars::DriveSession session;
};

} // namespace cars_test
