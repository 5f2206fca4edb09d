#include "foundation/playerloop/PlayerLoopMono.h"

#include "foundation/playerloop/PlayerLooper.h"

#include <array>

namespace OstrelLib::PlayerLoop {

namespace {

constexpr std::array<const char*, 4> TriggerNames = {"Enabled", "Started", "Manual", "Created"};

PlayerLoopMono::RunTrigger ReadTrigger(const engine::Json& data, const char* key, PlayerLoopMono::RunTrigger fallback) {
    const auto text = engine::JsonValue<std::string>(data, key, "");
    for (std::size_t i = 0; i < TriggerNames.size(); ++i) {
        if (text == TriggerNames[i]) {
            return static_cast<PlayerLoopMono::RunTrigger>(i);
        }
    }
    return fallback;
}

} // namespace

bool PlayerLoopMono::Implements(TickKind kind) const {
    switch (kind) {
    case TickKind::Update:
        return dynamic_cast<const IUpdate*>(this) != nullptr;
    case TickKind::Fixed:
        return dynamic_cast<const IFixedUpdate*>(this) != nullptr;
    case TickKind::Late:
        return dynamic_cast<const ILateUpdate*>(this) != nullptr;
    }
    return false;
}

bool PlayerLoopMono::IsUpdate() const { return Implements(TickKind::Update); }
bool PlayerLoopMono::IsFixedUpdate() const { return Implements(TickKind::Fixed); }
bool PlayerLoopMono::IsLateUpdate() const { return Implements(TickKind::Late); }

PlayerLoopMono::RunTrigger& PlayerLoopMono::TriggerOf(TickKind kind) {
    return kind == TickKind::Update ? updateRun : kind == TickKind::Fixed ? fixedUpdateRun : lateUpdateRun;
}

bool& PlayerLoopMono::RunningOf(TickKind kind) {
    return kind == TickKind::Update ? updateRunning : kind == TickKind::Fixed ? fixedUpdateRunning : lateUpdateRunning;
}

void PlayerLoopMono::Register(TickKind kind) {
    PlayerLooper& looper = PlayerLooper::Instance();
    switch (kind) {
    case TickKind::Update:
        looper.AddUpdate(dynamic_cast<IUpdate*>(this));
        break;
    case TickKind::Fixed:
        looper.AddFixedUpdate(dynamic_cast<IFixedUpdate*>(this));
        break;
    case TickKind::Late:
        looper.AddLateUpdate(dynamic_cast<ILateUpdate*>(this));
        break;
    }
}

void PlayerLoopMono::Unregister(TickKind kind, bool useLiveDispatcher) {
    // Disabling and destruction must never create a dispatcher during shutdown.
    if (useLiveDispatcher && PlayerLooper::Destroyed()) {
        return;
    }
    PlayerLooper& looper = PlayerLooper::Instance();
    switch (kind) {
    case TickKind::Update:
        looper.RemoveUpdate(dynamic_cast<IUpdate*>(this));
        break;
    case TickKind::Fixed:
        looper.RemoveFixedUpdate(dynamic_cast<IFixedUpdate*>(this));
        break;
    case TickKind::Late:
        looper.RemoveLateUpdate(dynamic_cast<ILateUpdate*>(this));
        break;
    }
}

void PlayerLoopMono::RegisterOn(RunTrigger trigger) {
    paused = false;
    for (TickKind kind : {TickKind::Update, TickKind::Fixed, TickKind::Late}) {
        if (Implements(kind) && TriggerOf(kind) == trigger) {
            RunningOf(kind) = true;
            Register(kind);
        }
    }
}

void PlayerLoopMono::RunManual(TickKind kind) {
    paused = false;
    if (RunningOf(kind)) {
        return;
    }
    RunningOf(kind) = true;
    if (Implements(kind)) {
        Register(kind);
    }
}

void PlayerLoopMono::DisposeTick(TickKind kind) {
    if (Implements(kind) && RunningOf(kind)) {
        RunningOf(kind) = false;
        Unregister(kind, false);
    }
    paused = false;
}

void PlayerLoopMono::RunUpdateManual() { RunManual(TickKind::Update); }
void PlayerLoopMono::RunFixedUpdateManual() { RunManual(TickKind::Fixed); }
void PlayerLoopMono::RunLateUpdateManual() { RunManual(TickKind::Late); }
void PlayerLoopMono::DisposeUpdate() { DisposeTick(TickKind::Update); }
void PlayerLoopMono::DisposeFixedUpdate() { DisposeTick(TickKind::Fixed); }
void PlayerLoopMono::DisposeLateUpdate() { DisposeTick(TickKind::Late); }

void PlayerLoopMono::OnCreate() { RegisterOn(RunTrigger::Created); }
void PlayerLoopMono::OnEnable() { RegisterOn(RunTrigger::Enabled); }
void PlayerLoopMono::OnStart() { RegisterOn(RunTrigger::Started); }

void PlayerLoopMono::OnDisable() {
    for (TickKind kind : {TickKind::Update, TickKind::Fixed, TickKind::Late}) {
        if (!Implements(kind)) {
            continue;
        }
        if (TriggerOf(kind) != RunTrigger::Enabled) {
            // Stays listed and is skipped until something clears the flag, such as the next enabling.
            paused = true;
        } else {
            Unregister(kind, true);
        }
        RunningOf(kind) = false;
    }
}

void PlayerLoopMono::OnDestroy() {
    updateRunning = fixedUpdateRunning = lateUpdateRunning = false;
    if (!PlayerLooper::Destroyed()) {
        PlayerLooper::Instance().Remove(this);
    }
}

void PlayerLoopMono::Deserialize(const engine::Json& data) {
    updateRun = ReadTrigger(data, "updateRun", updateRun);
    fixedUpdateRun = ReadTrigger(data, "fixedUpdateRun", fixedUpdateRun);
    lateUpdateRun = ReadTrigger(data, "lateUpdateRun", lateUpdateRun);
}

} // namespace OstrelLib::PlayerLoop
