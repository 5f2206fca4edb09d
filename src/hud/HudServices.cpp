#include "hud/HudServices.h"

#include "data/PlayerDB.h"
#include "data/records/PlayerMiscData.h"
#include "engine/core/Json.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneObject.h"
#include "engine/resources/Resources.h"
#include "engine/ui/UIAtlas.h"
#include "hud/ModesHud.h"
#include "hud/editors/EditControlSchemeMenu.h"
#include "hud/ingame/Counter.h"
#include "hud/ingame/IngameMenu.h"
#include "hud/menus/LeaveMatchMenu.h"
#include "hud/menus/PauseMenu.h"
#include "race/flow/GameManager.h"
#include "race/flow/RaceModeSeam.h"
#include "race/types/Championship.h"
#include "race/types/Drift.h"
#include "race/types/TimeTrial.h"

#include <utility>

namespace Module::UI {

namespace {

// The one-time flag of the current race type's explanation.
void MarkTutorialSeen() {
    const Core::GameType* type = Core::RaceModeSeam::current ? Core::RaceModeSeam::current->CurrentGameType() : nullptr;
    PlayerMiscData& misc = PlayerDB::Misc();
    if (dynamic_cast<const Core::Championship*>(type)) {
        misc.tutorialChampMode = true;
    } else if (dynamic_cast<const Core::Drift*>(type)) {
        misc.tutorialDriftMode = true;
    } else if (dynamic_cast<const Core::TimeTrial*>(type)) {
        misc.tutorialTimeTrialMode = true;
    }
}

HudServices* bootServices = nullptr;

} // namespace

HudServices::HudServices() : tutorialTemplate(std::make_unique<engine::Prefab>()) {
    tutorialTemplate->Deserialize(engine::Json{{"name", TutorialOverlayName}});
}

HudServices::~HudServices() = default;

HudServices& HudServices::Installed() {
    static HudServices fallback;
    return bootServices != nullptr ? *bootServices : fallback;
}

bool HudServices::GameTypeTutorialOpen() {
    return engine::SceneObject::Find(TutorialOverlayName) != nullptr;
}

void HudServices::StartGameTypeTutorial(bool withLetterBoxes, std::function<void()> onComplete) {
    (void)withLetterBoxes;
    ++tutorials;
    MarkTutorialSeen();
    if (engine::SceneObject* overlay = engine::SceneObject::Find(TutorialOverlayName)) {
        engine::Destroy(overlay);
    }
    if (onComplete) {
        onComplete();
    }
    if (Core::GameManager* manager = Core::GameManager::Self()) {
        manager->ChangeGamePhase(Core::Phase::COUNT_DOWN);
    }
}

void HudServices::ShowFinishPanel(float closeDelay) {
    (void)closeDelay;
    ++finishPanels;
}

void UiHud::CloseCounter() {
    Counter::Close();
}

bool HudServices::CounterShowing() {
    return Counter::current.Get() != nullptr;
}

void HudServices::OpenCounter(float delay, std::function<void()> onCounted) {
    Callback<> callback;
    if (onCounted) {
        callback.Add(nullptr, std::move(onCounted));
    }
    Counter::Open(delay, std::move(callback));
}

bool HudServices::IngameMenuOpen() {
    return IngameMenu::Instance() != nullptr;
}

void HudServices::ShowIngameMenu() {
    IngameMenu::Show();
}

void HudServices::IngameMenuUpdate(float deltaTime) {
    if (IngameMenu* menu = IngameMenu::Instance()) {
        menu->OnUpdate(deltaTime);
    }
}

void HudServices::IngameMenuSlowUpdate(float deltaTime) {
    if (IngameMenu* menu = IngameMenu::Instance()) {
        menu->OnSlowUpdate(deltaTime);
    }
}

bool HudServices::LeaveMatchMenuOpen() {
    return LeaveMatchMenu::Instance() != nullptr;
}

void HudServices::DisplayLeaveMatchMenu(bool autoLeave) {
    LeaveMatchMenu::Display(autoLeave);
}

void HudServices::ShowPauseMenu() {
    PauseMenu::Show();
}

bool HudServices::ControlSchemeEditorOpen() {
    return EditControlSchemeMenu::Instance() != nullptr;
}

void HudServices::Install() {
    static HudServices hud;
    static UiHud ui;
    static ModesHud modes;
    bootServices = &hud;
    hud.finishMenus = hud.finishPanels = hud.tutorials = 0;
    hud.tutorialSettings = {};
    hud.controlsAtlas = engine::Resources::Load<engine::UIAtlas>("ControlsAtlas");
    hud.hudAtlas = engine::Resources::Load<engine::UIAtlas>("HudAtlas");
    Core::RaceHudServices::Install(&hud);
    ::UiHudServices::Install(&ui);
    Core::ModesHudServices::Install(&modes);
}

} // namespace Module::UI
