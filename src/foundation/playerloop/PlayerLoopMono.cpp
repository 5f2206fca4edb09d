#include "foundation/playerloop/PlayerLoopMono.h"

#include "engine/core/Json.h"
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

void AddTo(PlayerLooper& looper, IUpdate* tick) {
    looper.AddUpdate(tick);
}
void AddTo(PlayerLooper& looper, IFixedUpdate* tick) {
    looper.AddFixedUpdate(tick);
}
void AddTo(PlayerLooper& looper, ILateUpdate* tick) {
    looper.AddLateUpdate(tick);
}
void RemoveFrom(PlayerLooper& looper, IUpdate* tick) {
    looper.RemoveUpdate(tick);
}
void RemoveFrom(PlayerLooper& looper, IFixedUpdate* tick) {
    looper.RemoveFixedUpdate(tick);
}
void RemoveFrom(PlayerLooper& looper, ILateUpdate* tick) {
    looper.RemoveLateUpdate(tick);
}

} // namespace

bool PlayerLoopMono::Implements(TickKind kind) const {
    bool implements = false;
    const_cast<PlayerLoopMono*>(this)->WithTick(kind, [&](auto* tick) { implements = tick != nullptr; });
    return implements;
}

bool PlayerLoopMono::IsUpdate() const {
    return Implements(TickKind::Update);
}
bool PlayerLoopMono::IsFixedUpdate() const {
    return Implements(TickKind::Fixed);
}
bool PlayerLoopMono::IsLateUpdate() const {
    return Implements(TickKind::Late);
}

PlayerLoopMono::RunTrigger& PlayerLoopMono::TriggerOf(TickKind kind) {
    return kind == TickKind::Update ? updateRun : kind == TickKind::Fixed ? fixedUpdateRun : lateUpdateRun;
}

bool& PlayerLoopMono::RunningOf(TickKind kind) {
    return kind == TickKind::Update ? updateRunning : kind == TickKind::Fixed ? fixedUpdateRunning : lateUpdateRunning;
}

template <typename Visit> void PlayerLoopMono::WithTick(TickKind kind, Visit&& visit) {
    switch (kind) {
    case TickKind::Update:
        visit(dynamic_cast<IUpdate*>(this));
        break;
    case TickKind::Fixed:
        visit(dynamic_cast<IFixedUpdate*>(this));
        break;
    case TickKind::Late:
        visit(dynamic_cast<ILateUpdate*>(this));
        break;
    }
}

void PlayerLoopMono::Register(TickKind kind) {
    PlayerLooper& looper = PlayerLooper::Instance();
    WithTick(kind, [&](auto* tick) { AddTo(looper, tick); });
}

void PlayerLoopMono::Unregister(TickKind kind, bool useLiveDispatcher) {
    // Disabling and destruction must never create a dispatcher during shutdown.
    if (useLiveDispatcher && PlayerLooper::Destroyed()) {
        return;
    }
    PlayerLooper& looper = PlayerLooper::Instance();
    WithTick(kind, [&](auto* tick) { RemoveFrom(looper, tick); });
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

void PlayerLoopMono::RunUpdateManual() {
    RunManual(TickKind::Update);
}
void PlayerLoopMono::RunFixedUpdateManual() {
    RunManual(TickKind::Fixed);
}
void PlayerLoopMono::RunLateUpdateManual() {
    RunManual(TickKind::Late);
}
void PlayerLoopMono::DisposeUpdate() {
    DisposeTick(TickKind::Update);
}
void PlayerLoopMono::DisposeFixedUpdate() {
    DisposeTick(TickKind::Fixed);
}
void PlayerLoopMono::DisposeLateUpdate() {
    DisposeTick(TickKind::Late);
}

void PlayerLoopMono::OnCreate() {
    RegisterOn(RunTrigger::Created);
}
void PlayerLoopMono::OnEnable() {
    RegisterOn(RunTrigger::Enabled);
}
void PlayerLoopMono::OnStart() {
    RegisterOn(RunTrigger::Started);
}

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
