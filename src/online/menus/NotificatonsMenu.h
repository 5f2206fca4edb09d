#pragma once

#include "engine/core/Object.h"
#include "ui/menus/TypedMenu.h"

#include <array>
#include <string>

namespace Module::UI {
class UIOstrelButton;
class UISwitch;
} // namespace Module::UI

namespace Module::Online {

// The switches of the kinds of local notification. The switches are saved when the screen goes; leaving with any
// kind on while the permission is missing asks the system for it once the screen is gone. Template data:
// {"type": "NotificatonsMenu", child paths "events", "vs", "fuel", "repair", "offers", "generic", "closeButton"}.
class NotificatonsMenu : public UI::TypedMenu<NotificatonsMenu, UI::Main> {
public:
    static constexpr const char* TypeName = "NotificatonsMenu";
    static constexpr std::size_t SwitchCount = 6;

    engine::Ref<UI::UISwitch> events;
    engine::Ref<UI::UISwitch> vs;
    engine::Ref<UI::UISwitch> fuel;
    engine::Ref<UI::UISwitch> repair;
    engine::Ref<UI::UISwitch> offers;
    engine::Ref<UI::UISwitch> generic;
    engine::Ref<UI::UIOstrelButton> closeButton;

    void OnCreated() override;
    void OnBackPressed() override;
    void OnDestroy() override;

    void Deserialize(const engine::Json& data) override;

private:
    std::array<std::string, SwitchCount> switchPaths = {"Events", "Vs", "Fuel", "Repair", "Offers", "Generic"};
    std::string closeButtonPath = "CloseButton";

    std::array<engine::Ref<UI::UISwitch>*, SwitchCount> Switches();
    void Close() { OnBackPressed(); }
};

} // namespace Module::Online
