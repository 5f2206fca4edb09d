#pragma once

#include "engine/core/Component.h"
#include "foundation/playerloop/TickInterfaces.h"

#include <cstdint>

namespace OstrelLib::PlayerLoop {

// The base of ticked components. It registers each tick it implements (IUpdate, IFixedUpdate, ILateUpdate) with the
// player looper at the moment chosen per tick, and one flag pauses all its ticks.
class PlayerLoopMono : public engine::Component, public virtual IPausable {
public:
    enum class RunTrigger : std::int32_t { Enabled = 0, Started = 1, Manual = 2, Created = 3 };

    RunTrigger updateRun = RunTrigger::Enabled;
    RunTrigger fixedUpdateRun = RunTrigger::Enabled;
    RunTrigger lateUpdateRun = RunTrigger::Enabled;

    bool Paused() const final { return paused; }
    void SetPaused(bool value) { paused = value; }

    void RunUpdateManual();
    void RunFixedUpdateManual();
    void RunLateUpdateManual();
    void DisposeUpdate();
    void DisposeFixedUpdate();
    void DisposeLateUpdate();

    bool IsUpdate() const;
    bool IsFixedUpdate() const;
    bool IsLateUpdate() const;
    bool IsUpdateRunning() const { return updateRunning; }
    bool IsFixedUpdateRunning() const { return fixedUpdateRunning; }
    bool IsLateUpdateRunning() const { return lateUpdateRunning; }

    void Deserialize(const engine::Json& data) override;

protected:
    // Subclasses that replace a hook call the base hook to keep the registration.
    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    enum class TickKind { Update, Fixed, Late };

    void RegisterOn(RunTrigger trigger);
    void RunManual(TickKind kind);
    void DisposeTick(TickKind kind);
    bool Implements(TickKind kind) const;
    RunTrigger& TriggerOf(TickKind kind);
    bool& RunningOf(TickKind kind);
    template <typename Visit> void WithTick(TickKind kind, Visit&& visit);
    void Register(TickKind kind);
    void Unregister(TickKind kind, bool useLiveDispatcher);

    bool updateRunning = false;
    bool fixedUpdateRunning = false;
    bool lateUpdateRunning = false;
    bool paused = false;
};

} // namespace OstrelLib::PlayerLoop
