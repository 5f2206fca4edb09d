#pragma once

#include "cars/controller/CarController.h"
#include "cars/modules/AI.h"
#include "cars/modules/Arcade.h"
#include "cars/modules/Assists.h"
#include "cars/modules/DriftModule.h"
#include "cars/modules/Engine.h"
#include "cars/modules/HiSpeedModule.h"
#include "cars/modules/Inputs.h"
#include "cars/modules/SkidCalculus.h"
#include "cars/presentation/CarSoundSeam.h"
#include "cars/presentation/CarVisualsSeam.h"
#include "cars/tracker/WaypointTracker.h"

#include <memory>
#include <string>
#include <vector>

namespace cars_test {

using Calls = std::vector<std::string>;

// A submodule that writes each tick it gets into the log, under its name, and does nothing else.
template <typename Module> class Recording : public Module {
public:
    // Inside this template Module means the base class given as the argument, not the namespace of
    // that name.
    Recording(Calls& log, std::string name) : log(log), name(std::move(name)) {}
    void Update(float) override { log.push_back(name + ".Update"); }
    void FixedUpdate(float) override { log.push_back(name + ".FixedUpdate"); }

protected:
    // A reference, so that entries from different modules land in one sequence. The log must
    // outlive the modules that write to it.
    Calls& log;
    std::string name;
};

class RecordingSound : public Recording<Module::Cars::CarSoundSeam> {
public:
    using Recording::Recording;
    // The sound has this extra tick, which the general template does not cover.
    void IntroUpdate(float) override { log.push_back(name + ".IntroUpdate"); }
};

class RecordingTracker : public Module::Cars::WaypointTracker {
public:
    explicit RecordingTracker(Calls& log) : log(log) {}
    void Update(float) override { log.push_back("Tracker.Update"); }

private:
    Calls& log;
};

class RecordingDrift : public Module::Cars::DriftModule {
public:
    explicit RecordingDrift(Calls& log) : log(log) {}
    // Logged under its own method name, so it stays distinct from a FixedUpdate entry.
    void OnFixedUpdate(float) override { log.push_back("Drift.OnFixedUpdate"); }

private:
    Calls& log;
};

class RecordingHiSpeed : public Module::Cars::HiSpeedModule {
public:
    explicit RecordingHiSpeed(Calls& log) : log(log) {}
    void OnUpdate(float) override { log.push_back("HiSpeed.OnUpdate"); }

private:
    Calls& log;
};

// Puts recording modules in place of every module the car ticks.
inline void RecordTicks(Module::Cars::CarController& car, Calls& log) {
    using namespace Module::Cars;
    // The new modules start from their defaults, so anything a test set on the old ones is gone;
    // set module values after calling RecordTicks.
    car.ai = std::make_unique<Recording<AI>>(log, "AI");
    car.WP_Tracker = std::make_unique<RecordingTracker>(log);
    car.assists = std::make_unique<Recording<Assists>>(log, "Assists");
    car.engine = std::make_unique<Recording<Engine>>(log, "Engine");
    car.skidCalculus = std::make_unique<Recording<SkidCalculus>>(log, "SkidCalculus");
    car.inputs = std::make_unique<Recording<Inputs>>(log, "Inputs");
    car.arcade = std::make_unique<Recording<Arcade>>(log, "Arcade");
    car.visuals = std::make_unique<Recording<CarVisualsSeam>>(log, "Visuals");
    car.sound = std::make_unique<RecordingSound>(log, "Sound");
    car.drift = std::make_unique<RecordingDrift>(log);
    car.hiSpeed = std::make_unique<RecordingHiSpeed>(log);
}

} // namespace cars_test
