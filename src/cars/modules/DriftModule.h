#pragma once

#include "cars/modules/DriftLevel.h"
#include "cars/modules/IUIComboModule.h"
#include "engine/core/Object.h"
#include "foundation/Callback.h"

#include <cstdint>

namespace Module::Cars {

class CarController;

// Drift scoring of the player's car in a race: a drift earns points while the handbrake slide lasts, ends 1.8 s
// after the slide stops or at once on a barrier hit, a crash or a recovery, and is then graded. The simple module
// earns whenever it is ticked and closes a drift only when told to.
class DriftModule : public IUIComboModule {
public:
    enum class State : std::uint8_t { Active = 0, Ending = 1, End = 2, EndWithLevel = 3 };

    // A drift reaches a level with more points than its limit.
    static constexpr std::uint16_t PERFECT = 1000;
    static constexpr std::uint16_t EXCELLENT = 2000;
    static constexpr std::uint16_t OUTSTANDING = 5000;
    // Seconds without points before a drift ends.
    static constexpr float DRIFT_END_TIMEOUT = 1.8f;
    // Seconds of sliding before a standard module earns.
    static constexpr float DRIFT_START_TIME = 0.1f;
    // The handbrake factor above which the car counts as sliding.
    static constexpr float SKID_LIMIT = 0.42f;

    State CurrentState = State::End;
    // Experience of the current drift and of the finished drifts.
    int XP = 0;
    int TotalXP = 0;
    float xpMultiplier = 0.1f;
    bool CanEarnPoints = false;
    bool IsDriftEnded = true;
    // Points of the current drift and of the finished drifts.
    int Points = 0;
    int TotalPoints = 0;
    // Seconds of the current end countdown.
    float DriftEndTimer = 0.0f;
    // Seconds of the current drift spent earning, and of the finished drifts.
    float DriftSec = 0.0f;
    float DriftTotalSec = 0.0f;
    // Raised when a drift starts earning.
    Callback<> OnStart;
    // Raised when a drift ends, with its level.
    Callback<DriftLevel> OnEnd;
    // Seconds of sliding since the last drift end.
    float driftingTimer = 0.0f;
    bool isStandartModule = true;
    float pointMultiplier = 6.0f;
    // The values last written into the HUD labels.
    int lastPoints = 0;
    int lastTotal = 0;

    DriftModule() = default;
    ~DriftModule() override;
    DriftModule(const DriftModule&) = delete;
    DriftModule& operator=(const DriftModule&) = delete;

    void Initialize(CarController* owner, bool standart);
    // Per physics step.
    virtual void OnFixedUpdate(float deltaTime);
    // Closes the current drift, grades it and books it; nothing when it is already closed.
    void EndDrift();

    template <typename T> void AddOnStart(T* target, void (T::*handler)()) { OnStart.Add(target, handler); }
    template <typename T> void RemoveOnStart(T* target, void (T::*handler)()) { OnStart.Remove(target, handler); }
    template <typename T> void AddOnEnd(T* target, void (T::*handler)(DriftLevel)) { OnEnd.Add(target, handler); }
    template <typename T> void RemoveOnEnd(T* target, void (T::*handler)(DriftLevel)) { OnEnd.Remove(target, handler); }

    // The current drift's points.
    void ToString(IComboLabel& label) override;
    // The current drift's points with those of the finished drifts.
    void ToTotalString(IComboLabel& label);

private:
    // Runs the end countdown; the standard module closes the drift when it passes DRIFT_END_TIMEOUT.
    void CountDownToEnd(float deltaTime);
    void Unsubscribe();

    engine::Ref<CarController> car;
};

} // namespace Module::Cars
