#pragma once

#include "engine/core/Object.h"
#include "engine/tasks/Task.h"
#include "ui/menus/TypedMenu.h"

#include <array>
#include <string>
#include <vector>

namespace Module::UI {
class UIOstrelButton;
}

namespace Module::Online {

// What disappointed a player who rated three stars or fewer: twelve categories chosen in any order, sent with the
// stars. Back declines and postpones the next request. Template data: {"type": "RateUsDetailsMenu"}; the category
// buttons are the children named after their categories under "Categories", the send button "SendButton".
class RateUsDetailsMenu : public UI::TypedMenu<RateUsDetailsMenu, UI::Main> {
public:
    static constexpr const char* TypeName = "RateUsDetailsMenu";
    static constexpr const char* FeedbackPath = "/Prod/feedback.php";
    static constexpr int ThanksDelayMs = 300;
    static constexpr float ThanksSeconds = 3.5f;
    static constexpr std::array<const char*, 12> Categories = {"graphics", "optimization", "physics", "controls",
                                                               "sounds",   "content",      "economy", "gameplay",
                                                               "fuel",     "repair",       "online",  "general"};

    std::array<engine::Ref<UI::UIOstrelButton>, Categories.size()> categoryButtons;
    engine::Ref<UI::UIOstrelButton> sendButton;
    // The chosen categories, in the order chosen.
    std::vector<std::string> problems;

    void OnCreated() override;
    void SetState(UI::UIOstrelButton& button);
    void SendClick();
    void OnBackPressed() override;

    // The handlers of the category buttons.
    void GraphicssClick() { Choose(0); }
    void OptimizationClick() { Choose(1); }
    void PhysicsClick() { Choose(2); }
    void ControlsClick() { Choose(3); }
    void SoundClick() { Choose(4); }
    void ContentClick() { Choose(5); }
    void EconomyClick() { Choose(6); }
    void GameplayClick() { Choose(7); }
    void FuelClick() { Choose(8); }
    void RepairClick() { Choose(9); }
    void OnlineClick() { Choose(10); }
    void GeneralClick() { Choose(11); }

protected:
    void OnDestroy() override;

private:
    using Handler = void (RateUsDetailsMenu::*)();
    static const std::array<Handler, Categories.size()>& Handlers();

    void Choose(std::size_t category);
    void Listen(bool add);
    void ShowSendButton();
    engine::Task<void> Send();
};

} // namespace Module::Online
