#pragma once

#include "engine/core/Object.h"
#include "engine/tasks/Task.h"
#include "ui/menus/TypedMenu.h"

#include <string>

class UIOstrelLabel;
class UITimerCountDown;

namespace Module::UI {

class UIOstrelButton;

// The prompt of the races that need the network: it counts down on the game clock, then goes back to the race, or
// leaves it when the player asks to or when a lost connection stays lost through two checks. Once leaving has
// begun every later path does nothing. Template data: {"type": "LeaveMatchMenu", child paths "info", "leaveButton",
// "timer"}.
class LeaveMatchMenu : public TypedMenu<LeaveMatchMenu, Ingame> {
public:
    static constexpr const char* TypeName = "LeaveMatchMenu";
    static constexpr int LostConnectionSeconds = 5;
    static constexpr int PlayerRequestSeconds = 3;
    static constexpr int LeaveAfterFailedMs = 1500;
    static constexpr int ConnectionChecks = 2;

    engine::Ref<UIOstrelLabel> info;
    engine::Ref<UIOstrelButton> leaveButton;
    engine::Ref<UITimerCountDown> timer;
    bool isLeaving = false;
    // Opened by itself because the connection was lost.
    bool autoLeave = false;

    // Shows the prompt; a prompt made for this call takes autoLeave before it sets itself up.
    static void Display(bool autoLeave);

    void OnLeaveClick();
    void OnCounterEnd();
    engine::Task<void> CheckConnectionAsync();
    void OnBackPressed() override;
    void OnCreated() override;

    void Deserialize(const engine::Json& data) override;

protected:
    void OnCreate() override;
    void OnDisable() override;

private:
    // Back to the race: the prompt closes, the menu under it shows again, and the game manager goes on.
    void ReturnToRace();

    std::string infoPath = "Info";
    std::string leavePath = "Leave";
    std::string timerPath = "Timer";
};

} // namespace Module::UI
