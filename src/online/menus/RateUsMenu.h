#pragma once

#include "engine/core/Object.h"
#include "ui/menus/TypedMenu.h"

#include <array>
#include <cstdint>
#include <string>

class UIOstrelLabel;

namespace engine {
class SceneObject;
}

namespace Module::UI {
class UIOstrelButton;
}

namespace Module::Online {

// The rating request: five stars, five preset. Four or five send the player to the game's store page; three or
// fewer open the details screen. Back declines and postpones the next request. Template data:
// {"type": "RateUsMenu", child paths "starMsg", "star1" .. "star5", "filled1" .. "filled5", "sendButton"}.
class RateUsMenu : public UI::TypedMenu<RateUsMenu, UI::Main> {
public:
    static constexpr const char* TypeName = "RateUsMenu";
    static constexpr std::uint8_t Stars = 5;
    // The lowest rating that goes to the store page.
    static constexpr std::uint8_t StorePageFrom = 4;

    engine::Ref<::UIOstrelLabel> starMsg;
    std::array<engine::Ref<UI::UIOstrelButton>, Stars> stars;
    std::array<engine::Ref<engine::SceneObject>, Stars> filledStars;
    engine::Ref<UI::UIOstrelButton> sendButton;
    std::uint8_t selection = Stars;

    void OnCreated() override;
    void OnStar1() { Select(1); }
    void OnStar2() { Select(2); }
    void OnStar3() { Select(3); }
    void OnStar4() { Select(4); }
    void OnStar5() { Select(5); }
    void SetStars(bool active);
    void Send();
    void OnBackPressed() override;

    void Deserialize(const engine::Json& data) override;

private:
    std::string starMsgPath = "StarMsg";
    std::string sendButtonPath = "SendButton";

    void FindParts();
    void Select(std::uint8_t count);
};

} // namespace Module::Online
