/*
 * Connects the race core, the UI framework and the game modes to the HUD's menus. Install creates
 * one object per interface and puts it in that interface's slot; calls arriving there go on to
 * static menu functions or to a menu's current instance, if there is one. The HudServices object
 * also owns the overlay template, the tutorial settings and the references to two atlases, and
 * Installed returns that same object to code that needs the template or settings.
 */
#include "hud/HudServices.h"

#include "engine/core/Json.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneObject.h"
#include "engine/resources/Resources.h"
#include "engine/ui/UIAtlas.h"
#include "hud/ModesHud.h"
#include "hud/editors/EditControlSchemeMenu.h"
#include "hud/finish/FinishMenu.h"
#include "hud/ingame/Counter.h"
#include "hud/ingame/IngameMenu.h"
#include "hud/menus/LeaveMatchMenu.h"
#include "hud/menus/PauseMenu.h"
#include "hud/tutorial/GameTypeTutorialMenu.h"
#include "race/flow/GameManager.h"

#include <utility>

namespace Module::UI {

namespace {

HudServices* bootServices = nullptr;

} // namespace

HudServices::HudServices() : tutorialTemplate(std::make_unique<engine::Prefab>()) {
    engine::Json overlay = engine::Json::object();
    overlay["type"] = Tutorial::GameTypeTutorialMenu::TypeName;
    // The template is an object named GameTypeTutorialOverlay with a components array of one
    // entry, whose type is GameTypeTutorialMenu's registered name.
    engine::Json data = engine::Json::object();
    data["name"] = TutorialOverlayName;
    data["components"] = engine::Json::array();
    data["components"].push_back(std::move(overlay));
    tutorialTemplate->Deserialize(data);
}

// Defined here because the unique_ptr member needs the complete Prefab type, which the header only
// declares.
HudServices::~HudServices() = default;

HudServices& HudServices::Installed() {
    // Until Install has run, callers share this one object, which has its own template but no
    // atlases loaded.
    static HudServices fallback;
    return bootServices != nullptr ? *bootServices : fallback;
}

bool HudServices::GameTypeTutorialOpen() {
    return Tutorial::GameTypeTutorialMenu::Instance() != nullptr;
}

void HudServices::StartGameTypeTutorial(bool withLetterBoxes, std::function<void()> onComplete) {
    if (Tutorial::GameTypeTutorialMenu* overlay = Tutorial::GameTypeTutorialMenu::Instance()) {
        overlay->StartTutorial(withLetterBoxes, std::move(onComplete));
        return;
    }
    // No overlay to explain anything: straight to the countdown, as the overlay's end would go.
    if (onComplete) {
        // Runs before the phase change, so whatever it sets up is in place when the countdown is
        // requested.
        onComplete();
    }
    if (Core::GameManager* manager = Core::GameManager::Self()) {
        manager->ChangeGamePhase(Core::Phase::COUNT_DOWN);
    }
}

void HudServices::ShowFinishMenu() {
    FinishMenu::Show();
}

void HudServices::ShowFinishPanel(float closeDelay) {
    if (FinishMenu* menu = FinishMenu::Instance()) {
        menu->ShowUI(closeDelay);
    }
}

void HudServices::CloseFinishMenu() {
    if (FinishMenu::Instance() != nullptr) {
        FinishMenu::SmoothClose();
    }
}

void UiHud::CloseCounter() {
    Counter::Close();
}

bool HudServices::CounterShowing() {
    return Counter::current.Get() != nullptr;
}

void HudServices::OpenCounter(float delay, std::function<void()> onCounted) {
    Callback<> callback;
    // An empty function is not added, so Counter::Open then gets a callback with no entries.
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
    // Function statics, so the addresses given to the slots outlive this call and a second boot
    // reuses the same objects.
    static HudServices hud;
    static UiHud ui;
    static ModesHud modes;
    bootServices = &hud;
    // The object may have served an earlier boot, so the settings go back to their defaults.
    hud.tutorialSettings = {};
    hud.controlsAtlas = engine::Resources::Load<engine::UIAtlas>("ControlsAtlas");
    hud.hudAtlas = engine::Resources::Load<engine::UIAtlas>("HudAtlas");
    Core::RaceHudServices::Install(&hud);
    ::UiHudServices::Install(&ui);
    Core::ModesHudServices::Install(&modes);
}

} // namespace Module::UI
