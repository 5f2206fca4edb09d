/*
 * Runs a coroutine that rewrites a label about once a second until an absolute end time, then
 * calls back. StartCounter stores the end time and callback and launches the loop if none is
 * running. The loop rereads the fields on each pass, so the other methods steer it by setting
 * them. Clearing exists ends it without the callback, while paused holds back the updates and lets
 * the time run on.
 */
#include "ui/widgets/UITimerCountDown.h"

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/tasks/Awaiters.h"
#include "foundation/time/UTCTime.h"
#include "ui/localization/StringUtil.h"
#include "ui/menus/MenuSystem.h"
#include "ui/widgets/TemplatePart.h"
#include "ui/widgets/UIOstrelLabel.h"

#include <stdexcept>
#include <utility>

namespace {

// Clears the running flag on every way out of the loop, so a later start can run a new one.
class RunningFlag {
public:
    explicit RunningFlag(bool& flag) : flag(flag) { flag = true; }
    ~RunningFlag() { flag = false; }
    RunningFlag(const RunningFlag&) = delete;
    RunningFlag& operator=(const RunningFlag&) = delete;

private:
    bool& flag;
};

bool GamePaused() {
    const Module::UI::MenuSystem* menus = Module::UI::MenuSystem::Instance();
    return menus != nullptr && menus->GamePaused;
}

} // namespace

void UITimerCountDown::Deserialize(const engine::Json& data) {
    labelPath = engine::JsonValue(data, "timeLabel", labelPath);
}

void UITimerCountDown::OnCreate() {
    FindLabel();
}

void UITimerCountDown::FindLabel() {
    if (!timeLabel) {
        timeLabel = Module::UI::FindTemplatePart<UIOstrelLabel>(GetSceneObject(), labelPath);
    }
}

void UITimerCountDown::OnEnable() {
    paused = false;
}

void UITimerCountDown::OnDisable() {
    // The loop goes on unseen; as the end time is absolute, the first update after re-enabling
    // shows the right time left.
    paused = true;
}

void UITimerCountDown::OnDestroy() {
    exists = false;
    paused = false;
}

void UITimerCountDown::StartCounter(std::int64_t end, Callback<> onTimerEnd, bool inStringTime) {
    paused = false;
    onEnd = std::move(onTimerEnd);
    endTime = end;
    stringTime = inStringTime;
    exists = true;
    // A parent may start the countdown before this component's own creation has run.
    FindLabel();
    if (!GetSceneObject().ActiveSelf()) {
        GetSceneObject().SetActive(true);
    }
    if (!IsEnabled()) {
        SetEnabled(true);
    }
    // A running loop picks up the new end time and callback by itself; a second one would double
    // the ticks.
    if (!timerRunning) {
        CountDownAsync().Forget();
    }
}

void UITimerCountDown::SetCountDownTimer(std::int64_t seconds, Callback<> onTimerEnd, bool inStringTime) {
    StartCounter(UTCTime::Time() + seconds, std::move(onTimerEnd), inStringTime);
}

void UITimerCountDown::SetActive(bool active) {
    // Switching off lets the loop end at its next check without the callback; switching on does
    // not start a new one.
    exists = active;
    paused = !active;
    GetSceneObject().SetActive(active);
}

void UITimerCountDown::SetText(const std::string& text) {
    if (timeLabel) {
        timeLabel->SetTextRaw(text);
    }
}

std::string UITimerCountDown::GetText() const {
    return timeLabel ? timeLabel->Text() : std::string();
}

void UITimerCountDown::AddLabel(UIOstrelLabel* label) {
    updateLabels.insert(label);
}

void UITimerCountDown::RemoveLabel(UIOstrelLabel* label) {
    updateLabels.erase(label);
}

void UITimerCountDown::WriteRemaining() {
    if (!timeLabel) {
        // Caught in CountDownAsync, which logs it and gives up the countdown.
        throw std::runtime_error("the countdown on " + GetSceneObject().Name() + " has no time label");
    }
    const std::int64_t left = endTime - UTCTime::Time();
    timeLabel->SetTextRaw(stringTime ? StringUtil::ToStringTimeFromSec(left, false) : StringUtil::ToWatchTime(left));
}

engine::Task<void> UITimerCountDown::CountDownAsync() {
    if (!exists) {
        co_return;
    }
    const engine::CancellationToken token = GetCancellationTokenOnDestroy();
    try {
        {
            // This scope closes before the end callback, so timerRunning is already false and the
            // callback can start a new countdown.
            RunningFlag running(timerRunning);
            WriteRemaining();
            while (UTCTime::Time() < endTime && exists) {
                // While the game is paused the wait runs on unscaled time, so a stopped time scale
                // does not hold it up.
                const auto clock = GamePaused() ? engine::DelayType::Unscaled : engine::DelayType::Scaled;
                co_await engine::DelayMs(1000, clock, token);
                if (paused) {
                    // The loop condition is still tested, so a countdown that runs out while
                    // paused ends and calls back.
                    continue;
                }
                if (!exists) {
                    break;
                }
                WriteRemaining();
                OnTick.Invoke();
            }
            paused = false;
            if (!exists) {
                co_return;
            }
        }
        if (endTime - UTCTime::Time() <= 0) {
            // Emptied before the call, so a countdown started inside the callback keeps the onEnd
            // it sets.
            Callback<> ended = std::exchange(onEnd, Callback<>());
            ended.Invoke();
        }
    } catch (const engine::OperationCanceledException&) {
    } catch (const std::exception& error) {
        engine::Log::Error("Countdown on {} stopped: {}", GetSceneObject().Name(), error.what());
    }
}
