/*
 * Ties six on/off switches to six flags in the player's settings. The kinds of notification have
 * no identifiers of their own: SwitchKeys, switchPaths, Switches and SavedOptions all list them in
 * the same order, and one index picks the same kind in each, so a new kind must go in at the same
 * place in all four. OnCreated copies flags to switches and OnDestroy copies them back, while
 * OnBackPressed in between looks only at the flags.
 */
#include "online/menus/NotificatonsMenu.h"

#include "data/PlayerDB.h"
#include "data/records/PlayerSettingsData.h"
#include "engine/core/Json.h"
#include "engine/tasks/Awaiters.h"
#include "online/notifications/NotificationsManager.h"
#include "ui/widgets/TemplatePart.h"
#include "ui/widgets/UIOstrelButton.h"
#include "ui/widgets/UISwitch.h"

#include <algorithm>

namespace Module::Online {

namespace {

constexpr std::array<const char*, NotificatonsMenu::SwitchCount> SwitchKeys = {"events", "vs",     "fuel",
                                                                               "repair", "offers", "generic"};

// The saved options in the order of the switches.
std::array<bool*, NotificatonsMenu::SwitchCount> SavedOptions() {
    // The pointers lead into the live settings record, so writing through one changes the player's
    // settings directly. Each method fetches them anew instead of keeping them.
    PlayerSettingsData& settings = PlayerDB::Settings();
    return {&settings.notEvents, &settings.notVs,     &settings.notFuel,
            &settings.notRepair, &settings.notOffers, &settings.notGeneric};
}

// Waits for the last instance of the screen to go, then asks the system.
engine::Task<void> RequestAfterClose() {
    // A free function that holds no menu pointer, so it can go on after the menu that started it
    // is destroyed.
    co_await engine::WaitWhile([] { return NotificatonsMenu::Instance() != nullptr; });
    // Looked up after the wait, not carried across it; without a manager there is no request.
    if (NotificationsManager* notifications = NotificationsManager::OfGame()) {
        co_await notifications->RequestPlatformPermission();
    }
}

} // namespace

void NotificatonsMenu::Deserialize(const engine::Json& data) {
    TypedMenu::Deserialize(data);
    for (std::size_t index = 0; index < SwitchCount; ++index) {
        // The present path is passed as the fallback: index 2 looks for "fuel" and falls back to
        // "Fuel".
        switchPaths[index] = engine::JsonValue(data, SwitchKeys[index], switchPaths[index]);
    }
    closeButtonPath = engine::JsonValue(data, "closeButton", closeButtonPath);
}

std::array<engine::Ref<UI::UISwitch>*, NotificatonsMenu::SwitchCount> NotificatonsMenu::Switches() {
    return {&events, &vs, &fuel, &repair, &offers, &generic};
}

void NotificatonsMenu::OnCreated() {
    const engine::SceneObject& self = GetSceneObject();
    const auto switches = Switches();
    const auto saved = SavedOptions();
    for (std::size_t index = 0; index < SwitchCount; ++index) {
        *switches[index] = UI::FindTemplatePart<UI::UISwitch>(self, switchPaths[index]);
        // A switch the template lacks leaves its reference empty and is passed over here and in
        // OnDestroy, so its saved option stays as it was.
        if (UI::UISwitch* shown = switches[index]->Get()) {
            shown->Initialize(*saved[index]);
        }
    }
    closeButton = UI::FindTemplatePart<UI::UIOstrelButton>(self, closeButtonPath);
    if (UI::UIOstrelButton* close = closeButton.Get()) {
        close->AddListener(Callback<>(this, &NotificatonsMenu::Close));
    }
}

// The saved options are still those from before this visit: the switches are written back only when the screen is
// destroyed.
void NotificatonsMenu::OnBackPressed() {
    const NotificationsManager* notifications = NotificationsManager::OfGame();
    const auto saved = SavedOptions();
    // With all six options off there is nothing to deliver, so the permission is not asked for.
    const bool anyOn = std::any_of(saved.begin(), saved.end(), [](const bool* option) { return *option; });
    if (notifications != nullptr && anyOn &&
        notifications->ShouldAskForPermission(NotificationPermissionType::Generic)) {
        RequestAfterClose().Forget();
    }
    TypedMenu::OnBackPressed();
}

void NotificatonsMenu::OnDestroy() {
    TypedMenu::OnDestroy();
    if (UI::UIOstrelButton* close = closeButton.Get()) {
        // The same object and method pair as in OnCreated, so that it matches the listener added
        // there.
        close->RemoveListener(Callback<>(this, &NotificatonsMenu::Close));
    }
    const auto switches = Switches();
    const auto saved = SavedOptions();
    for (std::size_t index = 0; index < SwitchCount; ++index) {
        const UI::UISwitch* shown = switches[index]->Get();
        // Only a switch that differs from its saved option is written back.
        if (shown != nullptr && shown->State() != *saved[index]) {
            *saved[index] = shown->State();
        }
    }
}

} // namespace Module::Online
