#include "hud/ingame/IngameMenu.h"

#include "cars/controller/CarController.h"
#include "data/PlayerDB.h"
#include "data/records/PlayerSettingsData.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/tasks/Awaiters.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRect.h"
#include "foundation/utils/DebugUtil.h"
#include "hud/controls/TurboButton.h"
#include "hud/controls/UIControlScheme.h"
#include "hud/ingame/IModeIngameUI.h"
#include "modes/GameMode.h"
#include "race/flow/GameManager.h"
#include "race/racers/RacerPlayer.h"
#include "race/types/GameType.h"
#include "ui/widgets/UIOstrelLabel.h"

#include <exception>

namespace Module::UI {

namespace {

using Core::GameManager;
using Core::GameMode;
using Core::Phase;

template <typename T> T* Part(const engine::SceneObject& owner, const std::string& path) {
    engine::Transform* child = path.empty() ? nullptr : owner.GetTransform().Find(path);
    return child != nullptr ? child->GetSceneObject().GetComponent<T>() : nullptr;
}

engine::SceneObject* PartObject(const engine::SceneObject& owner, const std::string& path) {
    engine::Transform* child = path.empty() ? nullptr : owner.GetTransform().Find(path);
    return child != nullptr ? &child->GetSceneObject() : nullptr;
}

// The tweens of the top strip's fade carry the HUD's own id.
constexpr const char* TopFadeId = "hudTop";
constexpr float TopFadeDelay = 1.0f;
constexpr float TopFadeSeconds = 0.1f;

} // namespace

void IngameMenu::Deserialize(const engine::Json& data) {
    Menu::Deserialize(data);
    topPath = engine::JsonValue(data, "top", std::string("All/Top"));
    lapTimePath = engine::JsonValue(data, "lapTimeObj", std::string("All/LapTime"));
    crashPath = engine::JsonValue(data, "crashUI", std::string("All/Crash"));
    allMenuPath = engine::JsonValue(data, "allMenuWidget", std::string("All"));
}

void IngameMenu::OnCreate() {
    const engine::SceneObject& self = GetSceneObject();
    top = Part<engine::UIRect>(self, topPath);
    lapTimeObj = PartObject(self, lapTimePath);
    crashUI = PartObject(self, crashPath);
    allMenuWidget = Part<engine::UIRect>(self, allMenuPath);
    GameManager::OnGamePhaseChanged.Add(this, &IngameMenu::OnGamePhaseChanged);
    if (engine::SceneObject* lap = lapTimeObj.Get(); lap != nullptr && lap->GetTransform().ChildCount() > 0) {
        lapPassedTimer = lap->GetTransform().GetChild(0)->GetSceneObject().GetComponent<UIOstrelLabel>();
    }
}

void IngameMenu::OnCreated() {
    if (engine::SceneObject* crash = crashUI.Get()) {
        crash->SetActive(false);
    }
    CreateAsync().Forget();
}

float IngameMenu::HudAlpha() const {
    const engine::UIRect* all = allMenuWidget.Get();
    return all != nullptr ? all->Alpha() : 0.0f;
}

void IngameMenu::SetHudAlpha(float alpha) {
    if (engine::UIRect* all = allMenuWidget.Get()) {
        all->SetAlpha(alpha);
    }
}

void IngameMenu::CollectSchemes() {
    if (!schemes.empty()) {
        return;
    }
    for (UIControlScheme* scheme : GetSceneObject().FindAllInChildren<UIControlScheme>(true)) {
        schemes.emplace_back(scheme);
        scheme->GetSceneObject().SetActive(true);
        if (engine::UIPanel* panel = scheme->Panel.Get()) {
            panel->SetAlpha(0.0f);
        }
    }
}

engine::Task<void> IngameMenu::CreateAsync() {
    const engine::Ref<IngameMenu> self = this;
    const engine::CancellationToken token = GetCancellationTokenOnDestroy();
    try {
        if (UIOstrelLabel* label = lapPassedTimer.Get()) {
            label->Clear();
        }
        if (engine::SceneObject* lap = lapTimeObj.Get()) {
            lap->SetActive(false);
        }
        SetHudAlpha(0.0f);
        CollectSchemes();
        co_await engine::Delay(CreateDelay, engine::DelayType::Unscaled, token);
        ChooseControlScheme();
        PlayerDB::OnControlSchemeChanged.Add(this, &IngameMenu::OnControlSchemeChanged);
        co_await engine::WaitUntil([] { return static_cast<bool>(Core::RacerPlayer::Current().controller); }, token);
        BindCar();
        created = true;
        CreateModeUI();
        co_await SetTurboButtonAsync();
    } catch (const engine::OperationCanceledException&) {
    } catch (const std::exception& error) {
        OstrelLib::Utils::DebugUtil::Error(std::string("IngameMenu creation: ") + error.what());
    }
}

void IngameMenu::BindCar() {
    GameManager::OnGamePaused.Add(this, &IngameMenu::OnGamePaused);
    Core::RacerPlayer& player = Core::RacerPlayer::Current();
    car = player.controller;
    if (Cars::CarController* bound = car.Get()) {
        bound->OnCarCrash.Add(this, &IngameMenu::OnCarCrash);
        bound->OnCarRecovering.Add(this, &IngameMenu::OnCarRecovering);
    }
    player.LapTriggerEvent.Add(this, &IngameMenu::OnLapTrigger);
    boundRacer = &player;
    const GameMode* mode = GameMode::Current();
    if (mode == nullptr || !mode->ManualRevStartEnabled()) {
        SetHudAlpha(1.0f);
    }
    // The manual-rev gauge is not part of this HUD: its start shows the HUD after START.
    if (mode != nullptr && mode->ManualRevStartEnabled()) {
        engine::Log::Info("IngameMenu: no manual-rev gauge; the start is not judged");
    }
}

void IngameMenu::CreateModeUI() {
    const GameMode* mode = GameMode::Current();
    const engine::Prefab* panel = mode != nullptr ? mode->GetIngameMenu() : nullptr;
    engine::UIRect* all = allMenuWidget.Get();
    if (panel == nullptr || all == nullptr) {
        return;
    }
    engine::SceneObject& created = engine::Instantiate(*panel, &all->GetTransform());
    modeObject = &created;
    if (auto* widget = created.GetComponent<engine::UIRect>(); widget != nullptr && Self != nullptr) {
        if (auto* root = Self->GetSceneObject().GetComponent<engine::UIRect>()) {
            widget->SetAnchor(root, 0.0f, 0.0f, 0.0f, 0.0f);
            widget->UpdateAnchors();
            widget->SetAnchorUpdate(engine::UIRect::AnchorUpdate::OnEnable);
        }
    }
    modeUI = created.GetComponent<IModeIngameUI>();
    if (modeUI != nullptr && car) {
        modeUI->Initialize(*car);
    }
}

void IngameMenu::ChooseControlScheme() {
    if (Instance() != this || schemes.empty()) {
        return;
    }
    const GameMode* mode = GameMode::Current();
    const bool destroy = mode != nullptr && mode->IsOnlineMode() && !mode->IsTutorial();
    const ControlScheme chosen = PlayerDB::Settings().control;
    UIControlScheme* activated = nullptr;
    for (const engine::Ref<UIControlScheme>& each : schemes) {
        UIControlScheme* scheme = each.Get();
        if (scheme == nullptr) {
            continue;
        }
        const bool activate = scheme->scheme == chosen;
        if (activate) {
            activated = scheme;
        }
        scheme->Activate(activate, false, destroy);
    }
    std::erase_if(schemes, [](const engine::Ref<UIControlScheme>& scheme) { return !scheme; });
    if (activated == nullptr) {
        return;
    }
    activeScheme = activated;
    if (TurboButton* old = turboButton.Get()) {
        old->Kill();
    }
    turboButton = activated->GetSceneObject().FindInChildren<TurboButton>(true);
}

void IngameMenu::OnControlSchemeChanged() {
    ChooseControlScheme();
    SetTurboButtonAsync().Forget();
}

bool IngameMenu::TurboInUse() const {
    const Cars::CarController* bound = car.Get();
    return bound != nullptr && bound->State() != Cars::RaceState::Tutorial && turboButton && bound->TurboModuleExists();
}

engine::Task<void> IngameMenu::SetTurboButtonAsync() {
    const engine::CancellationToken token = GetCancellationTokenOnDestroy();
    co_await engine::WaitUntil([this] { return static_cast<bool>(car); }, token);
    co_await engine::WaitUntil([this] { return !car || car->TurboModuleReady(); }, token);
    const bool inUse = TurboInUse();
    if (inUse) {
        turboButton->Initialize(*car);
    }
    co_await engine::WaitUntil([this] { return activeScheme && activeScheme->schemeReady; }, token);
    if (TurboButton* button = turboButton.Get()) {
        button->GetSceneObject().SetActive(inUse);
    }
}

void IngameMenu::OnUpdate(float deltaTime) {
    if (!car || Self == nullptr) {
        return;
    }
    if (modeUI != nullptr) {
        modeUI->OnUpdate(deltaTime);
    }
    if (TurboButton* button = turboButton.Get()) {
        button->OnUpdate();
    }
}

void IngameMenu::OnSlowUpdate(float deltaTime) {
    if (car && modeUI != nullptr) {
        modeUI->OnSlowUpdate(deltaTime);
    }
}

void IngameMenu::OnLapTrigger(Core::Racer* racer) {
    if (racer == nullptr || !racer->IsPlayer() || racer->laps + 1 > racer->targetLaps) {
        return;
    }
    engine::SceneObject* lap = lapTimeObj.Get();
    if (lap == nullptr) {
        return;
    }
    lap->SetActive(true);
    if (UIOstrelLabel* label = lapPassedTimer.Get()) {
        label->ToLapTime(racer->currentLapTime);
    }
    const engine::Ref<IngameMenu> self = this;
    engine::Tweens::DelayedCall(LapFlashSeconds, [self] {
        IngameMenu* menu = self.Get();
        if (menu == nullptr) {
            return;
        }
        if (engine::SceneObject* flash = menu->lapTimeObj.Get()) {
            flash->SetActive(false);
        }
        if (UIOstrelLabel* label = menu->lapPassedTimer.Get()) {
            label->Clear();
        }
    }).SetTarget(*this);
}

void IngameMenu::OnGamePaused(bool paused) {
    engine::UIRect* strip = top.Get();
    if (strip == nullptr) {
        return;
    }
    engine::Tweens::Kill(TopFadeId);
    if (paused) {
        strip->SetAlpha(0.0f);
        return;
    }
    engine::Tweens::To([strip] { return strip->Alpha(); }, [strip](float alpha) { strip->SetAlpha(alpha); }, 1.0f,
                       TopFadeSeconds)
        .SetDelay(TopFadeDelay)
        .SetUpdate(engine::UpdateType::Unscaled)
        .SetId(TopFadeId)
        .SetTarget(*strip);
}

void IngameMenu::OnCarCrash() {
    SetHudAlpha(0.0f);
    if (engine::SceneObject* crash = crashUI.Get()) {
        crash->SetActive(true);
    }
}

void IngameMenu::OnCarRecovering() {
    const GameManager* manager = GameManager::Self();
    if (manager == nullptr || manager->phase != Phase::START) {
        return;
    }
    SetHudAlpha(0.0f);
    if (engine::SceneObject* crash = crashUI.Get()) {
        crash->SetActive(false);
    }
    const engine::Ref<IngameMenu> self = this;
    engine::Tweens::DelayedCall(RecoveryShowDelay, [self] {
        const GameManager* live = GameManager::Self();
        if (IngameMenu* menu = self.Get(); menu != nullptr && live != nullptr && live->phase == Phase::START) {
            menu->SetHudAlpha(1.0f);
        }
    }).SetTarget(*this);
}

void IngameMenu::OnGamePhaseChanged(Phase phase) {
    const GameMode* mode = GameMode::Current();
    const Core::GameType* type = mode != nullptr ? mode->CurrentGameType() : nullptr;
    if (phase != Phase::START || type == nullptr || !type->ManualRevStartEnabled()) {
        return;
    }
    const engine::Ref<IngameMenu> self = this;
    engine::Tweens::DelayedCall(ManualRevShowDelay, [self] {
        if (IngameMenu* menu = self.Get()) {
            menu->SetHudAlpha(1.0f);
        }
    }).SetTarget(*this);
}

void IngameMenu::Unbind() {
    GameManager::OnGamePhaseChanged.Remove(this, &IngameMenu::OnGamePhaseChanged);
    GameManager::OnGamePaused.Remove(this, &IngameMenu::OnGamePaused);
    PlayerDB::OnControlSchemeChanged.Remove(this, &IngameMenu::OnControlSchemeChanged);
    if (Cars::CarController* bound = car.Get()) {
        bound->OnCarCrash.Remove(this, &IngameMenu::OnCarCrash);
        bound->OnCarRecovering.Remove(this, &IngameMenu::OnCarRecovering);
    }
    if (Core::RacerPlayer* player = Core::RacerPlayer::Existing(); player != nullptr && player == boundRacer) {
        player->LapTriggerEvent.Remove(this, &IngameMenu::OnLapTrigger);
    }
}

void IngameMenu::OnDestroy() {
    Menu::OnDestroy();
    Unbind();
}

} // namespace Module::UI
