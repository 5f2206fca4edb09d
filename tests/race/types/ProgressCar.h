/*
 * Stands in for a real car: progress and race state are plain fields that a test writes and the
 * race code reads through the car interface. The remaining methods do nothing or give a fixed
 * answer.
 */
#pragma once

#include "cars/controller/ICar.h"
#include "cars/race/CarRacer.h"

namespace race_test {

// A car reduced to what the race types ask of it: progress and race state; it names its racer as its own.
class ProgressCar : public Module::Cars::ICar {
public:
    explicit ProgressCar(Module::Core::CarRacer& racer) : racer(racer) {}

    engine::Vector3 GetPosition() const override { return {}; }
    void SetAssistPaused(bool) override {}
    bool HasJokerPath() const override { return true; }
    bool HasCollision() const override { return false; }
    bool IsCrashing() const override { return false; }
    bool IsRecovering() const override { return false; }
    engine::Transform* Self() const override { return nullptr; }
    void SetManualRevStatus(Module::Core::ManualRevStatus) override {}
    Module::Core::CarRacer* RacerData() const override { return &racer; }
    float GetProgressDistance() const override { return progress; }
    float GetRealProgressDistance() const override { return progress; }
    float GetJokerProgressDistance() const override { return 0.0f; }
    // With the three laps that the rival fixture gives each racer, a full race is 3000, the
    // progress many tests use for a racer at the line.
    float LapLength() const override { return 1000.0f; }
    Module::Cars::RaceState State() const override { return state; }
    void SetState(Module::Cars::RaceState value) override { state = value; }
    void PlayIntro(int, int) override {}
    engine::Transform* GetUsernamePivot() const override { return nullptr; }
    void SetActive(bool, Module::Cars::Driver) override {}
    void DestroyCar() override {}

    float progress = 0.0f;
    // Starts as racing, so a test only writes this to take a car out of the race.
    Module::Cars::RaceState state = Module::Cars::RaceState::Started;

private:
    // Not owned: the racer must outlive this car.
    Module::Core::CarRacer& racer;
};

} // namespace race_test
