#pragma once

#include "cars/modules/IUIComboModule.h"
#include "cars/modules/TurboLevel.h"
#include "engine/core/JsonFwd.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "foundation/Callback.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Module::Core {
class CarRacer;
}

namespace Module::Cars {

class CarController;

// The rechargeable boost of a race car: each race car that gets a turbo takes its own copy of the car settings'
// template. It holds one whole charge per upgrade level of the car and fills them one after another; once full it
// can be fired, which shoves the car forward and starts a boost whose strength (Efficiency) decays from 1 to 0
// while the charge drains. Crashes, recoveries and barrier hits cut a boost short.
// Data: {"xpMultiplier", "tutorialLevel": {turbo level}, "levels": [{turbo level}, ...], "particleTemplate"}.
class TurboModule : public IUIComboModule {
public:
    enum class TurboState : std::uint8_t { Idle = 0, Charging = 1, Charged = 2, Performing = 3, Completing = 4 };

    TurboState state = TurboState::Idle;
    // Experience per unit of boost distance.
    float xpMultiplier = 0.4f;
    TurboLevel tutorialLevel;
    // By upgrade level.
    std::vector<TurboLevel> levels;
    // The flame the car's exhausts show through a boost (a template name; empty for none).
    std::string particleTemplate;
    // Index into levels.
    int Level = 0;
    // Experience of the current boost and of all boosts.
    int XP = 0;
    int TotalXP = 0;
    // The stored charge, in whole charges (0..capacity).
    float Fill = 0.0f;
    // The charge level fired.
    int PerformInd = 0;
    int lastPerformed = 0;
    // The last boost was fired with a fill of at least maxCapacity.
    bool IsFull = false;
    int capacity = 1;
    // Boost strength 0..1, the car's turbo factor.
    float Efficiency = 0.0f;
    // Boost distance of the current boost and of all boosts.
    float Distance = 0.0f;
    float TotalDistance = 0.0f;
    // Raised true when a boost starts and false when it ends.
    Callback<bool> OnStateChanged;
    // Raised when the turbo is charged.
    Callback<> OnReady;
    // The update does nothing while set.
    bool paused = false;
    bool isTutorial = false;
    // The charge the current filling aims at.
    float maxFill = 1.0f;
    // Fill when the current filling or boost began.
    float prevFill = 0.0f;
    float performDuration = 0.0f;
    // Elapsed fraction of the boost.
    float performTime = 0.0f;
    // Elapsed fraction of the current charge's filling.
    float fillTime = 0.0f;
    // Tutorial: seconds spent almost full.
    float waitForTrigger = 0.0f;
    int maxCapacity = 4;
    // Tags the tweens that charging and firing cancel.
    int fillTweenId = 0;
    // The level in force: colours, boost length, camera values.
    TurboLevel current;
    // The car's position at the last distance sample.
    engine::Vector3 playerLastPos;
    // Seconds to fill one charge.
    float durationPerLevelFill = 0.0f;
    // durationPerLevelFill is a start value, replaced after the first boost.
    bool fillDurationNeedsReset = false;
    float lastDistance = 0.0f;

    TurboModule();
    ~TurboModule() override;
    TurboModule(const TurboModule&) = delete;
    TurboModule& operator=(const TurboModule&) = delete;

    // Takes the template's values.
    void Read(const engine::Json& data);
    // Sets up for a race: the racer's car, charge levels and starting fill; starts charging after 0.7 s.
    void Initialize(Core::CarRacer* racer);
    // Back to the empty state.
    void Reset();
    // Per frame.
    void OnUpdate(float deltaTime);
    // Fires the boost; only when charged.
    void Perform();
    // Cuts a boost short (smoothly: the rest drains 3.33 times faster; else at once), or holds the filling 1.5 s.
    void Interrupt(bool smooth);
    // Interrupt(false); the car's crash, recovery and barrier events call it.
    void EndTurbo();
    // Tutorial: the turbo may become ready.
    void OnTurboTrigger();
    void SetPaused(bool value) { paused = value; }

    template <typename T> void AddOnReady(T* target, void (T::*handler)()) { OnReady.Add(target, handler); }
    template <typename T> void RemoveOnReady(T* target, void (T::*handler)()) { OnReady.Remove(target, handler); }
    template <typename T> void AddOnStateChange(T* target, void (T::*handler)(bool)) {
        OnStateChanged.Add(target, handler);
    }
    template <typename T> void RemoveOnStateChange(T* target, void (T::*handler)(bool)) {
        OnStateChanged.Remove(target, handler);
    }

    void ResetFillDuration();

    // Initialised and running.
    bool Active() const { return active; }
    bool IsCharged() const { return state == TurboState::Charged; }
    bool IsCharging() const { return state == TurboState::Charging; }
    bool IsPerforming() const { return state == TurboState::Performing && Fill > 0.0f; }
    float FillRate() const { return Fill / static_cast<float>(capacity); }
    // The charge being filled: Fill within 0..capacity - 1, truncated.
    int FillIndex() const;
    float PerformingLevelRate() const;
    // The level's colours; transparent black for a level outside the array.
    engine::Color GetParticleColor() const;
    engine::Color GetButtonColor() const;

    // Shows three times the boost distance as a distance.
    void ToString(IComboLabel& label) override;

private:
    const TurboLevel* LevelAt(int index) const;
    // The level in force for the colours: the tutorial's, else that of Level.
    const TurboLevel* ColourLevel() const;
    bool IsPlayerCar() const;
    // The seconds per charge at the start of a race.
    void SetStartFillDuration();
    engine::Vector3 CarPosition() const;
    void ChargeTurbo();
    void BeginCharging();
    void UpdateCharging(float deltaTime);
    void UpdatePerforming(float deltaTime);
    void OnPerformComplete(bool interrupt);
    // Books the finished boost's distance and charges again.
    void BookDistanceAndCharge();
    // A delayed call on real time that does nothing once this module is gone.
    void After(float seconds, std::function<void()> action);
    // The car is hit, crashing or recovering.
    bool CarBusy() const;
    engine::Task<void> WaitToSetReady();
    engine::Task<void> WaitToRaiseReady();

    engine::Ref<CarController> car;
    bool active = false;
    // Stops this module's delayed calls and tasks when it is destroyed.
    std::shared_ptr<engine::ObjectLife> life;
    engine::CancellationTokenSource lifetime;
};

} // namespace Module::Cars
