/*
 * Drives the race HUD: it builds its parts in stages, feeds them each frame and reacts to car,
 * lap, pause and phase events. OnCreate finds the template's parts, and OnCreated hides what must
 * not show yet and starts CreateAsync, which waits for the car and then its modules before wiring
 * what depends on them. The car reference gates both update methods, and the alpha of the all-menu
 * widget is the shared switch by which creation, crash, recovery and the manual-rev start hide or
 * show the HUD. Unbind takes back the subscriptions when the HUD is destroyed.
 */
#include "hud/ingame/IngameMenu.h"

#include "cars/controller/CarController.h"
#include "cars/modules/DriftModule.h"
#include "cars/modules/HiSpeedModule.h"
#include "cars/modules/SkidCalculus.h"
#include "cars/modules/TurboModule.h"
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
#include "engine/ui/UIGrid.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRect.h"
#include "foundation/utils/DebugUtil.h"
#include "hud/controls/TurboButton.h"
#include "hud/controls/UIControlScheme.h"
#include "hud/ingame/IModeIngameUI.h"
#include "hud/ingame/Speedometer.h"
#include "hud/ingame/UICarCondition.h"
#include "hud/ingame/UIEvent.h"
#include "hud/ingame/UIManualRev.h"
#include "modes/GameMode.h"
#include "race/flow/GameManager.h"
#include "race/racers/RacerPlayer.h"
#include "race/types/GameType.h"
#include "ui/overlays/UITransition.h"
#include "ui/widgets/TemplatePart.h"
#include "ui/widgets/UIOstrelLabel.h"
#include "ui/widgets/UIOstrelSprite.h"

#include <cmath>
#include <exception>
#include <utility>

namespace Module::UI {

namespace {

using Core::GameManager;
using Core::GameMode;
using Core::Phase;

// An empty path counts as no part instead of being looked up. The component must sit on the named
// object itself, not on a child of it.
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
constexpr float DustPivotResetDelay = 2.0f;
constexpr float RecoveryFadeSeconds = 0.25f;
constexpr float RecoveryFadeDelay = 0.4f;
// The crash panel's tweens carry this id.
constexpr const char* CrashTweenId = "crash";

// The speed shake and the collision punch of the HUD.
constexpr float ShakeSeconds = 1.0f;
constexpr float ShakeStrength = 4.0f;
constexpr int ShakeVibrato = 8;
constexpr float ShakeRandomness = 5.0f;
// Below this share of speed the HUD never shakes; above ShakeFullSpeed it shakes without any
// slide.
constexpr float ShakeFromSpeed = 0.3f;
constexpr float ShakeFullSpeed = 0.7f;
constexpr float ShakeSlide = 0.8f;
constexpr float PunchSeconds = 0.5f;
constexpr int PunchVibrato = 8;

} // namespace

void IngameMenu::Deserialize(const engine::Json& data) {
    Menu::Deserialize(data);
    topPath = engine::JsonValue(data, "top", std::string("All/Top"));
    lapTimePath = engine::JsonValue(data, "lapTimeObj", std::string("All/LapTime"));
    crashPath = engine::JsonValue(data, "crashUI", std::string("All/Crash"));
    allMenuPath = engine::JsonValue(data, "allMenuWidget", std::string("All"));
    driftPath = engine::JsonValue(data, "driftEvent", std::string("All/Combo/Grid/Drift"));
    turboPath = engine::JsonValue(data, "turboEvent", std::string("All/Combo/Grid/Turbo"));
    hiSpeedPath = engine::JsonValue(data, "hiSpeedEvent", std::string("All/Combo/Grid/HiSpeed"));
    comboNumPath = engine::JsonValue(data, "comboNumLabel", std::string("All/Combo/Count"));
    comboGridPath = engine::JsonValue(data, "comboGrid", std::string("All/Combo/Grid"));
    comboUIPath = engine::JsonValue(data, "comboUI", std::string("All/Combo"));
    comboBgPath = engine::JsonValue(data, "comboGradientBg", std::string("All/Combo/Backdrop"));
    // Sizes missing from the data keep the member's own default. The first one becomes the
    // backdrop's width in OnCreated.
    gradientBgSizes = engine::JsonValue(data, "gradientBgSizes", gradientBgSizes);
}

void IngameMenu::OnCreate() {
    const engine::SceneObject& self = GetSceneObject();
    top = Part<engine::UIRect>(self, topPath);
    lapTimeObj = PartObject(self, lapTimePath);
    crashUI = PartObject(self, crashPath);
    allMenuWidget = Part<engine::UIRect>(self, allMenuPath);
    driftEvent = Part<UIEvent>(self, driftPath);
    turboEvent = Part<UIEvent>(self, turboPath);
    hiSpeedEvent = Part<UIEvent>(self, hiSpeedPath);
    comboNumLabel = Part<UIOstrelLabel>(self, comboNumPath);
    comboGrid = Part<engine::UIGrid>(self, comboGridPath);
    comboUI = PartObject(self, comboUIPath);
    comboGradientBg = Part<UIOstrelSprite>(self, comboBgPath);
    // Subscribed here and not with the car's events, so that a START arriving before CreateAsync
    // has bound the car still reaches the handler.
    GameManager::OnGamePhaseChanged.Add(this, &IngameMenu::OnGamePhaseChanged);
    // The timer is the first child of the lap object. Without one the lap object still flashes,
    // but no time is written.
    if (engine::SceneObject* lap = lapTimeObj.Get(); lap != nullptr && lap->GetTransform().ChildCount() > 0) {
        lapPassedTimer = lap->GetTransform().GetChild(0)->GetSceneObject().GetComponent<UIOstrelLabel>();
    }
}

void IngameMenu::OnCreated() {
    for (const engine::Ref<UIEvent>* badge : {&driftEvent, &turboEvent, &hiSpeedEvent}) {
        if (UIEvent* shown = badge->Get()) {
            shown->Hide();
        }
    }
    // The combo container stays on while its badges and backdrop are hidden, so a badge can later
    // appear by itself.
    SetShown(comboUI.Get(), true);
    SetShown(crashUI.Get(), false);
    if (UIOstrelSprite* backdrop = comboGradientBg.Get()) {
        backdrop->GetSceneObject().SetActive(false);
        backdrop->SetDimensions(gradientBgSizes[0], backdrop->Height());
    }
    CreateAsync().Forget();
}

// A HUD without the widget reports itself as fully transparent.
float IngameMenu::HudAlpha() const {
    const engine::UIRect* all = allMenuWidget.Get();
    return all != nullptr ? all->Alpha() : 0.0f;
}

void IngameMenu::SetHudAlpha(float alpha) {
    if (engine::UIRect* all = allMenuWidget.Get()) {
        all->SetAlpha(alpha);
    }
}

// Every scheme is made active but transparent, so it exists in full while staying unseen until
// ChooseControlScheme picks one. A list that is already filled is kept, so the schemes are not
// added twice.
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

// The order matters: the control scheme needs no car, the gauges and the mode panel need the car,
// and the badges and turbo button need its modules. Each wait carries the token of the HUD's own
// destruction, so no later stage runs on a HUD that has gone.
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
        // Real time, so a slowed or stopped race clock does not hold the HUD back.
        co_await engine::Delay(CreateDelay, engine::DelayType::Unscaled, token);
        // The first choice is made directly, before subscribing, so the event brings later changes
        // only.
        ChooseControlScheme();
        PlayerDB::OnControlSchemeChanged.Add(this, &IngameMenu::OnControlSchemeChanged);
        // BindCar copies the racer's controller, so it has to exist by then.
        co_await engine::WaitUntil([] { return static_cast<bool>(Core::RacerPlayer::Current().controller); }, token);
        BindCar();
        created = true;
        BindGauges();
        CreateModeUI();
        if (Speedometer* gauge = GetSceneObject().FindInChildren<Speedometer>(true)) {
            speedometer = gauge;
            gauge->Init(*car);
        }
        speedometerExists = static_cast<bool>(speedometer);
        co_await engine::WaitUntil(
            [this] {
                // A vanished car also ends the wait, otherwise the condition could never become
                // true.
                return !car || (car->TurboModuleReady() && car->DriftModuleReady() && car->HiSpeedModuleReady());
            },
            token);
        BindBadges();
        // Awaited here, so an error in it reaches the handlers below.
        co_await SetTurboButtonAsync();
    } catch (const engine::OperationCanceledException&) {
    } catch (const std::exception& error) {
        OstrelLib::Utils::DebugUtil::Error(std::string("IngameMenu creation: ") + error.what());
    }
}

// Every subscription made here has its counterpart in Unbind; a new one must be added in both
// places, or the event would keep a handler of a destroyed HUD.
void IngameMenu::BindCar() {
    GameManager::OnGamePaused.Add(this, &IngameMenu::OnGamePaused);
    Core::RacerPlayer& player = Core::RacerPlayer::Current();
    car = player.controller;
    if (Cars::CarController* bound = car.Get()) {
        bound->OnCollided.Add(this, &IngameMenu::PunchUI);
        bound->OnCarCrash.Add(this, &IngameMenu::OnCarCrash);
        bound->OnCarRecovering.Add(this, &IngameMenu::OnCarRecovering);
    }
    player.LapTriggerEvent.Add(this, &IngameMenu::OnLapTrigger);
    // Remembered so that Unbind can tell whether the current player is still the one subscribed to
    // here.
    boundRacer = &player;
}

void IngameMenu::BindGauges() {
    if (UICarCondition* silhouette = GetSceneObject().FindInChildren<UICarCondition>(true)) {
        condition = silhouette;
        silhouette->GetSceneObject().SetActive(true);
        silhouette->Set(Core::RacerPlayer::Current());
    }
    manualRev = GetSceneObject().FindInChildren<UIManualRev>(true);
    const GameMode* mode = GameMode::Current();
    // With a manual-rev start the HUD stays transparent on leaving here, and EndManualRevStart
    // shows it after START. In other races it shows at once and the gauge is removed.
    if (mode != nullptr && mode->ManualRevStartEnabled()) {
        if (UIManualRev* gauge = manualRev.Get(); gauge != nullptr && car) {
            gauge->Init(*car);
        } else {
            // The start keeps the race type's result and the HUD shows after START.
            engine::Log::Error("IngameMenu: the HUD has no manual-rev gauge; the start is not judged");
        }
        return;
    }
    SetHudAlpha(1.0f);
    if (UIManualRev* gauge = manualRev.Get()) {
        engine::Destroy(&gauge->GetSceneObject());
        manualRev = nullptr;
    }
}

// The panel becomes a child of the all-menu widget but is anchored with zero offsets to the HUD's
// root, so it spans the root's area whatever the size of its parent.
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
            // Anchors are worked out once by hand above and then again on enabling, not every
            // frame.
            widget->SetAnchorUpdate(engine::UIRect::AnchorUpdate::OnEnable);
        }
    }
    modeUI = created.GetComponent<IModeIngameUI>();
    // Initialize needs a live car, so it is skipped if the car went away since the binding.
    if (modeUI != nullptr && car) {
        modeUI->Initialize(*car);
    }
}

// Activates the scheme the player's settings name and turns the others off. If none matches, the
// earlier active scheme and turbo button are kept. The turbo button found here is not wired yet;
// SetTurboButtonAsync has to follow.
void IngameMenu::ChooseControlScheme() {
    if (Instance() != this || schemes.empty()) {
        return;
    }
    const GameMode* mode = GameMode::Current();
    // Online races outside the tutorial pass this flag on to Activate, so the list may hold empty
    // references afterwards.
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
    // Empty references are dropped after the loop, because erasing inside it would upset the
    // iteration.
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
    // The new scheme brings its own turbo button, which must be connected to the car again. Nobody
    // waits for the task, since it may have to wait for the scheme itself.
    SetTurboButtonAsync().Forget();
}

// True means that car, button and turbo module all exist, which lets SetTurboButtonAsync use them
// without further checks. In the tutorial state the answer is false even with a module fitted.
bool IngameMenu::TurboInUse() const {
    const Cars::CarController* bound = car.Get();
    return bound != nullptr && bound->State() != Cars::RaceState::Tutorial && turboButton && bound->TurboModuleExists();
}

// Waits in turn for the car, its turbo module and the active scheme. If the car vanishes during
// the second wait, TurboInUse gives false and the button ends up switched off.
engine::Task<void> IngameMenu::SetTurboButtonAsync() {
    const engine::CancellationToken token = GetCancellationTokenOnDestroy();
    co_await engine::WaitUntil([this] { return static_cast<bool>(car); }, token);
    co_await engine::WaitUntil([this] { return !car || car->TurboModuleReady(); }, token);
    const bool inUse = TurboInUse();
    if (inUse) {
        // Removing first keeps a single subscription however often the control scheme changes;
        // otherwise each change would add another call per turbo state.
        car->turbo->RemoveOnStateChange(this, &IngameMenu::OnTurboStateChanged);
        car->turbo->AddOnStateChange(this, &IngameMenu::OnTurboStateChanged);
        turboButton->Initialize(*car);
    }
    co_await engine::WaitUntil([this] { return activeScheme && activeScheme->schemeReady; }, token);
    if (TurboButton* button = turboButton.Get()) {
        button->GetSceneObject().SetActive(inUse);
    }
}

// UpdateShake uses the car without checking it, so it depends on the check made here.
void IngameMenu::OnUpdate(float deltaTime) {
    if (!car || Self == nullptr) {
        return;
    }
    if (Speedometer* gauge = speedometer.Get()) {
        gauge->OnUpdate(deltaTime);
    }
    if (modeUI != nullptr) {
        modeUI->OnUpdate(deltaTime);
    }
    if (TurboButton* button = turboButton.Get()) {
        button->OnUpdate();
    }
    UpdateShake();
}

// Keeps one endless shake tween for the life of the HUD, made on first need and afterwards only
// rewound or resumed.
void IngameMenu::UpdateShake() {
    const Cars::CarController& bound = *car;
    const float slide = bound.skidCalculus ? std::abs(bound.skidCalculus->SlideAmount) : 0.0f;
    // A speed factor of 0.5 shakes with a slide of -0.9, as its size exceeds 0.8, but not with a
    // slide of 0.2. A factor of 0.75 shakes with any slide, and 0.3 does not shake at all.
    const bool shaking =
        bound.SpeedFactor > ShakeFromSpeed && (bound.SpeedFactor > ShakeFullSpeed || slide > ShakeSlide);
    engine::Tween* shake = vibroTween.Get();
    if (!shaking) {
        if (shake != nullptr && shake->IsPlaying()) {
            // Rewinding returns the HUD to its resting position; merely pausing would leave it off
            // centre.
            shake->Rewind();
        }
        return;
    }
    if (shake == nullptr) {
        engine::Transform& root = GetTransform();
        // The tween reads and writes the HUD's transform through a captured reference, so
        // OnDestroy must kill it. The zero third strength keeps the shake within the screen plane.
        vibroTween =
            engine::Tweens::Shake([&root] { return root.LocalPosition(); },
                                  [&root](const engine::Vector3& at) { root.SetLocalPosition(at); }, ShakeSeconds,
                                  {ShakeStrength, ShakeStrength, 0.0f}, ShakeVibrato, ShakeRandomness, true)
                .SetEase(engine::Ease::Linear)
                .SetLoops(-1, engine::LoopType::Yoyo)
                .SetAutoKill(false)
                .SetTarget(*this);
    } else if (!shake->IsPlaying()) {
        // Also picks the shake up again after OnGamePaused has paused it.
        shake->PlayForward();
    }
}

// Carries the work that can run less often than each frame, such as turning the badges' values
// into text.
void IngameMenu::OnSlowUpdate(float deltaTime) {
    if (!car) {
        return;
    }
    if (UICarCondition* silhouette = condition.Get()) {
        silhouette->OnSlowUpdate(deltaTime);
    }
    if (Speedometer* gauge = speedometer.Get()) {
        gauge->OnSlowUpdate();
    }
    if (modeUI != nullptr) {
        modeUI->OnSlowUpdate(deltaTime);
    }
    const std::pair<UIEvent*, bool> badges[] = {{driftEvent.Get(), car->drift != nullptr},
                                                {turboEvent.Get(), car->turbo != nullptr},
                                                {hiSpeedEvent.Get(), car->hiSpeed != nullptr}};
    for (const auto& [badge, hasModule] : badges) {
        // A badge is rewritten while it is active and its module is fitted; idle badges cost
        // nothing.
        if (badge != nullptr && hasModule && badge->active) {
            badge->Val2String();
        }
    }
}

// Answers a collision twice over: the condition display is told of the damage and the HUD gets a
// punch.
void IngameMenu::PunchUI() {
    if (UICarCondition* silhouette = condition.Get()) {
        silhouette->OnCarDamage();
    }
    // The punch is kept after it ends, so a further collision restarts the same tween from its
    // beginning instead of stacking a second one.
    if (engine::Tween* punch = punchTween.Get()) {
        punch->Restart();
        return;
    }
    engine::Transform& root = GetTransform();
    punchTween = engine::Tweens::Punch([&root] { return root.LocalPosition(); },
                                       [&root](const engine::Vector3& at) { root.SetLocalPosition(at); },
                                       {11.0f, 11.0f, 1.0f}, PunchSeconds, PunchVibrato, 1.0f)
                     .SetAutoKill(false)
                     .SetTarget(*this);
}

void IngameMenu::OnLapTrigger(Core::Racer* racer) {
    // Laps of rivals are ignored, and so is the finish. With 3 target laps, a count of 2 gives 2 +
    // 1 = 3 and shows the time, while a count of 3 gives 4 and returns.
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
    // The delayed call holds a reference instead of the bare pointer, as the HUD may be destroyed
    // before the flash ends.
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
    // A fade still pending from the last resume must go first, or a quick second pause would see
    // the strip reappear over the pause.
    engine::Tweens::Kill(TopFadeId);
    if (paused) {
        strip->SetAlpha(0.0f);
        if (engine::Tween* punch = punchTween.Get()) {
            // Completing the punch brings the HUD to rest, so it does not hang displaced during
            // the pause.
            punch->Complete();
        }
        if (engine::Tween* shake = vibroTween.Get()) {
            shake->Pause();
        }
        return;
    }
    // The strip stays hidden for 1 s after resuming and is fully visible at 1.1 s. Unscaled time
    // lets this run while the race clock is still slowed or stopped.
    engine::Tweens::To([strip] { return strip->Alpha(); }, [strip](float alpha) { strip->SetAlpha(alpha); }, 1.0f,
                       TopFadeSeconds)
        .SetDelay(TopFadeDelay)
        .SetUpdate(engine::UpdateType::Unscaled)
        .SetId(TopFadeId)
        .SetTarget(*strip);
}

// The crash panel replaces the HUD until OnCarRecovering swaps them back.
void IngameMenu::OnCarCrash() {
    SetHudAlpha(0.0f);
    SetShown(crashUI.Get(), true);
}

void IngameMenu::OnCarRecovering() {
    const GameManager* manager = GameManager::Self();
    // Recovery outside the running race changes nothing here, so a HUD hidden for another phase is
    // not brought back.
    if (manager == nullptr || manager->phase != Phase::START) {
        return;
    }
    // The HUD is kept transparent while the crash panel closes and the screen transition plays;
    // the delayed call below then shows it.
    SetHudAlpha(0.0f);
    SetShown(crashUI.Get(), false);
    if (UITransition* transition = UITransition::Instance()) {
        transition->Transition1_0(RecoveryFadeSeconds, RecoveryFadeDelay);
    }
    const engine::Ref<IngameMenu> self = this;
    engine::Tweens::DelayedCall(RecoveryShowDelay, [self] {
        const GameManager* live = GameManager::Self();
        // The phase is checked again because the race may have ended during the delay, and the HUD
        // must then stay hidden.
        if (IngameMenu* menu = self.Get(); menu != nullptr && live != nullptr && live->phase == Phase::START) {
            menu->SetHudAlpha(1.0f);
        }
    }).SetTarget(*this);
}

// Acts when a race type with a manual-rev start enters START; other starts had their HUD shown by
// BindGauges.
void IngameMenu::OnGamePhaseChanged(Phase phase) {
    const GameMode* mode = GameMode::Current();
    const Core::GameType* type = mode != nullptr ? mode->CurrentGameType() : nullptr;
    if (phase != Phase::START || type == nullptr || !type->ManualRevStartEnabled()) {
        return;
    }
    // START can come before CreateAsync has bound the car, so the car is then taken from the
    // mode's player.
    if (!car) {
        car = dynamic_cast<Cars::CarController*>(GameMode::Player().GetIcar());
    }
    if (UIManualRev* gauge = manualRev.Get()) {
        gauge->Hide();
    }
    if (Cars::CarController* bound = car.Get()) {
        bound->ParticleFactor = 1.0f;
        bound->ResetDustPivotSmooth(DustPivotResetDelay);
    }
    const engine::Ref<IngameMenu> self = this;
    // The HUD is still transparent at this point and appears when the delay is over, after the
    // gauge has been told to hide.
    engine::Tweens::DelayedCall(ManualRevShowDelay, [self] {
        if (IngameMenu* menu = self.Get()) {
            menu->EndManualRevStart();
        }
    }).SetTarget(*this);
}

// Shows the HUD and clears the manual-rev flag on all cars. The own car is handled first and
// separately, so it is released even if there is no current race type.
void IngameMenu::EndManualRevStart() {
    SetHudAlpha(1.0f);
    if (Cars::CarController* bound = car.Get()) {
        bound->manualRevRunning = false;
    }
    const GameMode* mode = GameMode::Current();
    Core::GameType* type = mode != nullptr ? mode->CurrentGameType() : nullptr;
    if (type == nullptr) {
        return;
    }
    for (Core::Racer* racer : type->GetRacers()) {
        if (racer != nullptr && racer->controller) {
            racer->controller->manualRevRunning = false;
        }
    }
}

// Can run at whatever stage CreateAsync had reached, so some of the handlers removed here may not
// have been added yet.
void IngameMenu::Unbind() {
    GameManager::OnGamePhaseChanged.Remove(this, &IngameMenu::OnGamePhaseChanged);
    GameManager::OnGamePaused.Remove(this, &IngameMenu::OnGamePaused);
    PlayerDB::OnControlSchemeChanged.Remove(this, &IngameMenu::OnControlSchemeChanged);
    engine::Tweens::Kill(CrashTweenId);
    if (Cars::CarController* bound = car.Get()) {
        bound->OnCollided.Remove(this, &IngameMenu::PunchUI);
        bound->OnCarCrash.Remove(this, &IngameMenu::OnCarCrash);
        bound->OnCarRecovering.Remove(this, &IngameMenu::OnCarRecovering);
        UnbindModules(*bound);
    }
    // A player that is no longer the one BindCar subscribed to is left alone, since this HUD has
    // no handler on it.
    if (Core::RacerPlayer* player = Core::RacerPlayer::Existing(); player != nullptr && player == boundRacer) {
        player->LapTriggerEvent.Remove(this, &IngameMenu::OnLapTrigger);
    }
}

void IngameMenu::OnDestroy() {
    // Both tweens are made without auto-kill and write to the HUD's transform, so they have to be
    // stopped by hand before the HUD goes.
    for (const engine::TweenRef* tween : {&vibroTween, &punchTween}) {
        if (engine::Tween* alive = tween->Get()) {
            alive->Kill();
        }
    }
    Menu::OnDestroy();
    Unbind();
}

} // namespace Module::UI
