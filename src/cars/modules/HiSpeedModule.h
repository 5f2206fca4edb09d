#pragma once

#include "cars/modules/IUIComboModule.h"
#include "engine/core/Object.h"
#include "foundation/Callback.h"

namespace Module::Cars {

class CarController;

// The high-speed bonus of the player's car in a race: time spent above 62 % of the top speed (or with the turbo
// running) is a run that earns experience; 2 s below 60.76 % end it.
class HiSpeedModule : public IUIComboModule {
public:
    // The speed factor that starts a run.
    static constexpr float hiSpeedLimit = 0.62f;
    // Seconds below the end limit that end a run.
    static constexpr float hiSpeedTimeout = 2.0f;
    // Seconds above the limit needed to start again after a crash, barrier hit or recovery.
    static constexpr float crashHiSpeedTimeout = 1.0f;
    // The speed factor below which a run counts down to its end.
    static constexpr float hiSpeedEndLimit = hiSpeedLimit * 0.98f;

    // Seconds of the current run and of the finished runs.
    float HiSpeedTime = 0.0f;
    float TotalHiSpeedTime = 0.0f;
    // Experience of the current run and of the finished runs.
    int XP = 0;
    int TotalXP = 0;
    float xpMultiplier = 0.0f;
    bool isInHiSpeed = false;
    // Seconds still needed above the limit before a run starts.
    float hiSpeedStartCounter = 0.0f;
    // Seconds spent below the end limit during a run.
    float hiSpeedEndCounter = 0.0f;
    // Raised true when a run starts and false when it stops.
    Callback<bool> OnHiSpeedStateChanged;
    // The time last written into the HUD label.
    float lastTime = 0.0f;

    HiSpeedModule() = default;
    ~HiSpeedModule() override;
    HiSpeedModule(const HiSpeedModule&) = delete;
    HiSpeedModule& operator=(const HiSpeedModule&) = delete;

    void Initialize(CarController* owner);
    // Per frame.
    virtual void OnUpdate(float deltaTime);
    // Books a running run; the current run's time starts again either way.
    void End();
    // On a barrier hit, a crash or a recovery: stops a run without booking it; the next run needs 1 s above the
    // limit first.
    void Clear();

    template <typename T> void AddOnHiSpeedChanged(T* target, void (T::*handler)(bool)) {
        OnHiSpeedStateChanged.Add(target, handler);
    }
    template <typename T> void RemoveOnHiSpeedChanged(T* target, void (T::*handler)(bool)) {
        OnHiSpeedStateChanged.Remove(target, handler);
    }

    // The current run's time as stopwatch time.
    void ToString(IComboLabel& label) override;

private:
    void Unsubscribe();

    engine::Ref<CarController> car;
};

} // namespace Module::Cars
