/*
 * Counts a race in, or back in after a pause, as one coroutine per popup. Open replaces a running
 * count, stores the callback and starts CountAsync, which shows the numbers step by step, calls
 * End and destroys the popup a second later. The static current reference marks the popup that
 * counts, and destroying marks one that is closing or has already reached its end. A count that is
 * closed, replaced or deactivated before its end never reaches End.
 */
#include "hud/ingame/Counter.h"

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/tasks/Awaiters.h"
#include "engine/time/Time.h"
#include "foundation/utils/DebugUtil.h"
#include "foundation/utils/HierarchyUtil.h"
#include "modes/GameMode.h"
#include "race/flow/GameManager.h"
#include "ui/menus/IngameAssets.h"
#include "ui/menus/MenuSystem.h"
#include "ui/widgets/TemplatePart.h"

namespace Module::UI {

namespace {

using Core::GameManager;
using Core::GameMode;
using Core::Phase;

constexpr float ManualRevStep = 1.0f;
constexpr float RaceStartStep = 0.7f;
constexpr float ResumeStep = 0.8f;
constexpr float RaceFixedStep = 0.02f;

engine::SceneObject* Child(const engine::SceneObject& owner, const std::string& path) {
    engine::Transform* child = path.empty() ? nullptr : owner.GetTransform().Find(path);
    return child != nullptr ? &child->GetSceneObject() : nullptr;
}

} // namespace

void Counter::Deserialize(const engine::Json& data) {
    numberPaths = engine::JsonValue(data, "numbers", std::vector<std::string>{"1", "2", "3", "4"});
    perfectPath = engine::JsonValue(data, "perfect", std::string("Perfect"));
    goPath = engine::JsonValue(data, "go", std::string("Go"));
}

void Counter::OnCreate() {
    if (numbers.empty()) {
        for (const std::string& path : numberPaths) {
            // A path that finds nothing still adds an empty entry, so each number keeps its place
            // in the count.
            numbers.emplace_back(Child(GetSceneObject(), path));
        }
    }
    if (!perfect) {
        perfect = Child(GetSceneObject(), perfectPath);
    }
    if (!go) {
        go = Child(GetSceneObject(), goPath);
    }
}

void Counter::OnDestroy() {
    cts.Cancel();
    // Open may already have stored a newer popup while this one was still showing its go sign, and
    // that reference must survive.
    if (current.Get() == this) {
        current = nullptr;
    }
    destroying = false;
}

void Counter::Open(float delay, Callback<> onCounted) {
    // The old count is closed before the checks below, so a failed Open leaves no count running
    // and drops the new callback.
    Close();
    MenuSystem* system = MenuSystem::Instance();
    const engine::Ref<engine::Prefab>& prefab = IngameAssets::Instance().CounterPrefab;
    if (system == nullptr || system->RootTransform() == nullptr || !prefab) {
        engine::Log::Error("The race countdown needs the menu root and the race table's counter template");
        return;
    }
    Counter& created = OstrelLib::Utils::HierarchyUtil::Create<Counter>(*prefab, system->RootTransform());
    current = &created;
    // Stored before the count starts, because End takes it from the popup.
    created.onCounted = std::move(onCounted);
    created.CountAsync(delay).Forget();
}

void Counter::Close() {
    Counter* popup = current.Get();
    // A popup that has reached End is also marked destroying, so it is left to show go or perfect
    // for its full time and remove itself.
    if (popup == nullptr || popup->destroying) {
        return;
    }
    popup->destroying = true;
    popup->cts.Cancel();
    current = nullptr;
    engine::Destroy(&popup->GetSceneObject());
}

// At the race start three steps of 0.7 s give 2.1 s from the first number to go, or 3 s with a
// manual-rev start. Outside the countdown phase, three steps of 0.8 s give 2.4 s.
float Counter::StepSeconds() {
    const GameManager* manager = GameManager::Self();
    if (manager == nullptr || manager->phase != Phase::COUNT_DOWN) {
        return ResumeStep;
    }
    const GameMode* mode = GameMode::Current();
    return mode != nullptr && mode->ManualRevStartEnabled() ? ManualRevStep : RaceStartStep;
}

bool Counter::Running() const {
    return !destroying && GetSceneObject().ActiveSelf();
}

engine::Delay Counter::Wait(float seconds, bool cancellable) {
    const engine::DelayType type = _ignoreTimeScale ? engine::DelayType::Unscaled : engine::DelayType::Scaled;
    return engine::Delay(seconds, type, cancellable ? cts.Token() : GetCancellationTokenOnDestroy());
}

engine::Task<void> Counter::CountAsync(float delay) {
    const engine::Ref<Counter> self = this;
    // Read once for the whole count. Under a slowed or stopped clock the waits must use real time,
    // as scaled waits would drag or never finish.
    _ignoreTimeScale = engine::Time::TimeScale() < 1.0f;
    cts = engine::CancellationTokenSource();
    const float step = StepSeconds();
    for (const engine::Ref<engine::SceneObject>& number : numbers) {
        SetShown(number.Get(), false);
    }
    try {
        // The sign of the delay decides, not its size: a delay of 5 still waits a single step.
        if (delay > 0.0f) {
            co_await Wait(step, true);
        }
        for (counter = 0; counter < Count && self && Running(); ++counter) {
            countSound.Play();
            // Count sets the number of steps, not the list. The fourth default number stays
            // hidden, and a shorter list keeps the full timing with sounds alone.
            if (counter < static_cast<int>(numbers.size())) {
                SetShown(numbers[counter].Get(), true);
            }
            // Cancelling the count's source does not end this wait; a Close in mid-step is noticed
            // by Running or by the popup's own destruction.
            co_await Wait(step, false);
        }
        if (!self || current.Get() != this || !Running()) {
            co_return;
        }
        End();
        co_await Wait(EndSeconds, true);
    } catch (const engine::OperationCanceledException&) {
        OstrelLib::Utils::DebugUtil::Log("Counter cancelled");
        co_return;
    }
    destroying = false;
    engine::Destroy(&GetSceneObject());
}

// Normal time returns before the callback, so the callback already runs at full speed. After a
// pause the phase is not COUNT_DOWN, so it stays as it is and go is shown.
void Counter::End() {
    engine::Time::SetTimeScale(1.0f);
    engine::Time::SetFixedDeltaTime(RaceFixedStep);
    if (onCounted) {
        onCounted.Invoke();
    }
    GameManager* manager = GameManager::Self();
    bool perfectStart = false;
    if (manager != nullptr && manager->phase == Phase::COUNT_DOWN) {
        manager->ChangeGamePhase(Phase::START);
        const GameMode* mode = GameMode::Current();
        // Read after the switch to START; reading it earlier would miss a result set by that
        // switch.
        perfectStart = mode != nullptr && mode->GetManualRevStartStatus() == Core::ManualRevStatus::Success;
    }
    SetShown(perfectStart ? perfect.Get() : go.Get(), true);
    destroying = true;
    goSound.Play();
}

} // namespace Module::UI
