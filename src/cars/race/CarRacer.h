#pragma once

#include "cars/catalogue/BodyPart.h"
#include "engine/core/Object.h"
#include "engine/core/StaticState.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Module::Cars {
class Car;
class CarController;
} // namespace Module::Cars

namespace Module::Core {

// A participant of a race, as its car sees it. The race core derives its racers from this and keeps these fields;
// the car reads them, writes the lap timer and, at the tutorial's end, the rank, and calls the hooks below.
class CarRacer {
public:
    enum class JokerState : std::uint8_t { None = 0, Enter = 1, Determine = 2, Complete = 3 };

    // The player's racer of the running race, or null; the race core's player racer sets it.
    static inline CarRacer* player = nullptr;
    static inline const bool playerResetRegistered = engine::StaticState::AddReset([] { player = nullptr; });

    CarRacer() = default;
    CarRacer(const CarRacer&) = delete;
    CarRacer& operator=(const CarRacer&) = delete;
    virtual ~CarRacer();

    // Laps completed, counted by the race core's lap trigger.
    int laps = 0;
    int targetLaps = 1;
    // Time of the current lap.
    float lapTimer = 0.0f;
    // Summed time of the completed laps.
    float totalTime = 0.0f;
    JokerState jokerState = JokerState::None;
    int rank = 0;
    const Cars::Car* car = nullptr;
    int carUpgradeLevel = 0;
    // The turbo charge the race starts with.
    float turboFill = 0.0f;
    // The chosen livery's body texture, by asset name; empty for none.
    std::string liveryTexture;
    // Shares its car model with another racer.
    bool duplicated = false;
    // The rival may switch to cheaper materials.
    bool OptimizationEnabled = false;
    // Absent until the racer's car exists.
    engine::Ref<Cars::CarController> controller;
    // The condition of each part (0..1, 1 = new), by BodyPart.
    std::vector<float> conditions = {1.0f, 1.0f, 1.0f, 1.0f};

    // 0 for a part outside the condition list.
    float GetCondition(Cars::BodyPart part) const;
    // No car, or its intro has ended.
    bool IsIntroComplete() const;
    bool IsInScene() const { return static_cast<bool>(controller); }

    // The car's waypoint tracker reports the joker path: here an entered joker lap completes; the race core's
    // racers keep the whole joker state.
    virtual void JokerPathStateChanged(JokerState state);
    // Every frame of the player's racing car: the part conditions follow the race's progress and damage.
    virtual void UpdateCondition() {}
    // A hit of the player's car.
    virtual void Damage(bool front, float amount);
    // Tyre wear of the player's car from sliding.
    virtual void DamageWheels(float amount) { (void)amount; }
    // A rival's turbo started (true) or ended (false).
    virtual void TurboStateChanged(bool on) { (void)on; }
};

} // namespace Module::Core
