/*
 * Shows a car's turbo charge and turns presses into turbo clicks in the input layer. Initialize
 * binds the button to the car's turbo module, whose ready and state events drive the glow, the
 * flash and whether presses are taken; OnUpdate copies the charge into the sprite's fill. The car
 * may be bound before or after OnStart, and Kill undoes the binding and the animations. The static
 * IsTutorial is shared by all turbo buttons and diverts both the ready event and presses.
 */
#include "hud/controls/TurboButton.h"

#include "cars/controller/CarController.h"
#include "cars/modules/TurboModule.h"
#include "engine/core/Json.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/tasks/Awaiters.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UpdateType.h"
#include "foundation/events/Callbacks.h"
#include "foundation/input/InputManager.h"
#include "hud/controls/OptionalPart.h"
#include "modes/GameMode.h"
#include "race/racers/RacerPlayer.h"
#include "race/services/RaceHudServices.h"
#include "ui/menus/MenuSystem.h"
#include "ui/widgets/UIHighlightButton.h"
#include "ui/widgets/UIOstrelSprite.h"

namespace Module::UI {

namespace {

// Alpha of the colour the flash runs to; its red, green and blue are those of the turbo's button
// colour.
constexpr float ReadyAlpha = 0.7f;
constexpr float PulseSeconds = 0.3f;
constexpr float PulseScale = 1.3f;
constexpr float FlashSeconds = 0.6f;

// Null when the car has gone or has no turbo. Callers ask each time and keep no pointer to the
// module, which belongs to the car.
Cars::TurboModule* TurboOf(const engine::Ref<Cars::CarController>& car) {
    return car ? car->turbo.get() : nullptr;
}

// The player's car of the current game mode, or null.
Cars::CarController* TutorialCar() {
    // The player is asked for only once a mode is known to exist. The cast also gives null for a
    // car of another type.
    if (Core::GameMode::Current() == nullptr) {
        return nullptr;
    }
    return dynamic_cast<Cars::CarController*>(Core::GameMode::Player().GetIcar());
}

bool GamePaused() {
    const MenuSystem* menus = MenuSystem::Instance();
    // Without a menu system the game counts as not paused.
    return menus != nullptr && menus->GamePaused;
}

} // namespace

void TurboButton::Deserialize(const engine::Json& data) {
    TouchButton::Deserialize(data);
    readySpritePath = engine::JsonValue(data, "readySprite", readySpritePath);
}

void TurboButton::OnCreate() {
    TouchButton::OnCreate();
    if (!readySprite) {
        readySprite = FindOptionalPart<UIOstrelSprite>(GetSceneObject(), readySpritePath);
    }
}

void TurboButton::Initialize(Cars::CarController& boundCar) {
    car = &boundCar;
    Cars::TurboModule* turbo = TurboOf(car);
    // A car without a turbo stays bound, but there is nothing to listen to; the other methods then
    // get null from TurboOf.
    if (turbo == nullptr) {
        return;
    }
    turbo->AddOnReady(this, &TurboButton::OnTurboReady);
    turbo->AddOnStateChange(this, &TurboButton::TurboStateChanged);
    const engine::Color colour = turbo->GetButtonColor();
    SetSpriteColour(colour);
    readyColor = {colour.r, colour.g, colour.b, ReadyAlpha};
}

void TurboButton::OnStart() {
    TouchButton::OnStart();
    SetFill(0.0f);
    if (UIOstrelSprite* glow = readySprite.Get()) {
        glow->SetAlpha(0.0f);
    }
    SetInteractable(false);
    // A car bound before the start is set up at once, a later one when the wait ends;
    // StartSettings needs a car in either case.
    if (car) {
        StartSettings();
    } else {
        WaitForCar().Forget();
    }
}

engine::Task<void> TurboButton::WaitForCar() {
    const engine::Ref<TurboButton> self = this;
    // The wait also ends when the button is gone, which is why the reference is checked again
    // before StartSettings.
    co_await engine::WaitUntil([self] { return self.Get() == nullptr || static_cast<bool>(self->car); },
                               GetCancellationTokenOnDestroy());
    if (TurboButton* button = self.Get()) {
        button->StartSettings();
    }
}

void TurboButton::StartSettings() {
    const Cars::TurboModule* turbo = TurboOf(car);
    // The car is used without a check, so callers must make sure it is bound. A turbo in its own
    // tutorial state leaves the button as OnStart set it: empty and taking no presses.
    if (!car->TurboModuleExists() || turbo == nullptr || turbo->isTutorial) {
        return;
    }
    SetInteractable(turbo->IsCharged());
    // With no charges the text is left alone, so no zero is written.
    if (const int charges = turbo->FillIndex(); charges > 0) {
        SetText(charges);
    }
}

void TurboButton::OnUpdate() {
    Cars::TurboModule* turbo = TurboOf(car);
    // The turbo is tested before the car is used: a missing car gives a null turbo, and the test
    // stops there.
    if (!active || turbo == nullptr || !car->TurboModuleExists()) {
        return;
    }
    SetFill(turbo->FillRate());
    // Picks up a charge that was complete without a ready event reaching the button. OnTurboReady
    // makes it interactable outside the tutorial, so the next frame does not run it again.
    if (!IsTutorial && turbo->IsCharged() && !IsInteractable()) {
        OnTurboReady();
    }
}

void TurboButton::OnTurboReady() {
    if (const Cars::TurboModule* turbo = TurboOf(car)) {
        SetSpriteColour(turbo->GetButtonColor());
    }
    PulseReadyGlow();
    // In the tutorial the button stays closed to presses; it shows the pointer and raises the
    // tutorial's callback instead.
    if (IsTutorial) {
        if (UIOstrelSprite* shown = pointer.Get()) {
            shown->GetSceneObject().SetActive(true);
        }
        Core::Callbacks::OnTurboTutorialReady();
        Core::Callbacks::onTutorialTurboReady.Clear();
    } else {
        SetInteractable(true);
    }
    FlashColour();
}

void TurboButton::PulseReadyGlow() {
    UIOstrelSprite* glow = readySprite.Get();
    if (glow == nullptr) {
        return;
    }
    // Full alpha is where the fade below starts, so it is set before the pulse is built or
    // restarted.
    glow->SetAlpha(1.0f);
    if (engine::Tween* pulse = readySeq.Get()) {
        pulse->Restart();
        return;
    }
    engine::Transform& glowTransform = glow->GetTransform();
    // Measured once, for the first pulse only. The pulse leaves the glow enlarged, so measuring
    // again would compound it: 1.3, then 1.69 times the rest scale.
    const engine::Vector3 restScale = glowTransform.LocalScale();
    engine::Sequence& pulse = engine::Tweens::Sequence();
    pulse.Append(engine::Tweens::To([&glowTransform] { return glowTransform.LocalScale(); },
                                    [&glowTransform](engine::Vector3 scale) { glowTransform.SetLocalScale(scale); },
                                    restScale * PulseScale, PulseSeconds));
    // Joined, not appended: the glow fades out while it grows, both over 0.3 s.
    pulse.Join(engine::Tweens::To([glow] { return glow->Alpha(); }, [glow](float alpha) { glow->SetAlpha(alpha); },
                                  0.0f, PulseSeconds));
    // Auto-kill is off because readySeq keeps the pulse for the restart above.
    pulse.SetUpdate(engine::UpdateType::Unscaled).SetAutoKill(false).SetTarget(*glow);
    readySeq = pulse;
}

void TurboButton::FlashColour() {
    UIOstrelSprite* image = sprite.Get();
    if (image == nullptr) {
        return;
    }
    if (engine::Tween* flash = readyTween.Get()) {
        flash->Restart();
        return;
    }
    // The flash repeats until TurboStateChanged or Kill ends it. Its target colour is the one
    // Initialize worked out.
    engine::Tween& flash =
        engine::Tweens::To([image] { return image->GetColor(); }, [image](engine::Color c) { image->SetColor(c); },
                           readyColor, FlashSeconds)
            .SetEase(engine::Ease::OutFlash)
            .SetLoops(-1)
            .SetTarget(*image);
    // The tutorial's flash runs on unscaled time, so it goes on when game time is slowed or
    // stopped.
    if (IsTutorial) {
        flash.SetUpdate(engine::UpdateType::Unscaled);
    } else {
        flash.SetAutoKill(false);
    }
    readyTween = flash;
}

void TurboButton::TurboStateChanged(bool state) {
    // Any change of state ends the flash; only a change to true also closes the highlight, hides
    // the pointer and shuts out presses.
    if (engine::Tween* flash = readyTween.Get()) {
        flash->Kill();
    }
    if (state) {
        UIHighlightButton::Close();
        HidePointer();
        SetInteractable(false);
    }
}

void TurboButton::Pressed() {
    // The pointer goes away even when the press itself fires nothing.
    HidePointer();
    if (active && !IsTutorial && !GamePaused() && !Core::RaceHudServices::Current().CounterShowing()) {
        // The press goes to the input layer; the button does not fire the car's turbo directly.
        InputManager::ClickTurbo();
    }
}

void TurboButton::Kill() {
    // With the car gone there is nothing to unbind, but the button's own animations and pointer
    // are still cleaned up.
    if (Cars::TurboModule* turbo = TurboOf(car)) {
        turbo->RemoveOnReady(this, &TurboButton::OnTurboReady);
        turbo->RemoveOnStateChange(this, &TurboButton::TurboStateChanged);
    }
    if (engine::Tween* flash = readyTween.Get()) {
        flash->Kill();
    }
    if (engine::Tween* pulse = readySeq.Get()) {
        pulse->Kill();
    }
    if (UIOstrelSprite* shown = pointer.Get()) {
        engine::Tweens::Kill(*shown);
        shown->GetSceneObject().SetActive(false);
    }
}

void TurboButton::OnDestroy() {
    TouchButton::OnDestroy();
    Kill();
}

void TurboButton::SetActive(bool value) {
    TouchButton::SetActive(value);
    // Ties the flag that stops polling and OnUpdate to this call; a button switched off is drawn
    // at half alpha.
    active = value;
    if (engine::UIWidget* own = Widget()) {
        own->SetAlpha(value ? 1.0f : 0.5f);
    }
}

void TurboButton::HighlightButton(int animId) {
    TouchButton::HighlightButton(animId);
    // Full and in the turbo's colour, the button looks charged during the highlight, although the
    // real charge may be nil.
    SetFill(1.0f);
    if (const Cars::TurboModule* turbo = TurboOf(car)) {
        SetSpriteColour(turbo->GetButtonColor());
    }
    SetInteractable(false);
}

void TurboButton::OnHighlighted() {
    // Undoes what HighlightDone or SkipTutorial has just set: after the highlight the button is
    // empty, white and closed to presses until the turbo is charged.
    SetInteractable(false);
    SetFill(0.0f);
    SetSpriteColour(engine::Color::White());
}

void TurboButton::EndPointer() {
    // Hidden and not destroyed, because OnTurboReady shows the same pointer again in the tutorial.
    HidePointer();
}

void TurboButton::PrepareForTutorial() {
    Cars::CarController* playerCar = TutorialCar();
    // Without a player car nothing changes, and the button stays as it was.
    if (playerCar == nullptr) {
        return;
    }
    Initialize(*playerCar);
    // Active, so that OnUpdate fills the sprite, yet not interactable: OnTurboReady has to lead
    // the player to the press.
    SetActive(true);
    SetInteractable(false);
}

void TurboButton::TutorialFinished() {
    SetActive(true);
    SetInteractable(true);
    // Until this is cleared Pressed sends no click, even though the button is interactable by now.
    IsTutorial = false;
}

void TurboButton::HidePointer() {
    if (UIOstrelSprite* shown = pointer.Get()) {
        shown->GetSceneObject().SetActive(false);
    }
}

void TurboButton::SetFill(float amount) {
    if (UIOstrelSprite* image = sprite.Get()) {
        image->SetFillAmount(amount);
    }
}

void TurboButton::SetSpriteColour(const engine::Color& colour) {
    if (UIOstrelSprite* image = sprite.Get()) {
        image->SetColor(colour);
    }
}

} // namespace Module::UI
