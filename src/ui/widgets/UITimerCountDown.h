#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tasks/Task.h"
#include "foundation/Callback.h"

#include <cstdint>
#include <set>
#include <string>

class UIOstrelLabel;

// Shows the time left until an end time on the game clock, updated once a second, and calls its end callback once
// when the time is up. End times are absolute, so starting again with the same end time goes on where it stands.
class UITimerCountDown : public engine::Component {
public:
    static constexpr const char* TypeName = "UITimerCountDown";

    engine::Ref<UIOstrelLabel> timeLabel;
    // Raised after each once-a-second update.
    Callback<> OnTick;

    void Deserialize(const engine::Json& data) override;

    // stringTime: "1h 5m" rather than the watch form "01:05:00".
    void StartCounter(std::int64_t endTime, Callback<> onTimerEnd, bool stringTime = false);
    void SetCountDownTimer(std::int64_t seconds, Callback<> onTimerEnd, bool stringTime = false);
    void SetActive(bool active);
    void SetText(const std::string& text);
    std::string GetText() const;
    void AddLabel(UIOstrelLabel* label);
    void RemoveLabel(UIOstrelLabel* label);

    bool Paused() const { return paused; }
    void SetPaused(bool value) { paused = value; }
    bool TimerRunning() const { return timerRunning; }
    std::int64_t EndTime() const { return endTime; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void FindLabel();
    engine::Task<void> CountDownAsync();
    void WriteRemaining();

    std::string labelPath;
    std::int64_t endTime = 0;
    bool timerRunning = false;
    bool stringTime = false;
    bool exists = true;
    bool paused = false;
    Callback<> onEnd;
    std::set<UIOstrelLabel*> updateLabels;
};
