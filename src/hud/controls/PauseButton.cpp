/*
 * Brings the on-screen press, the P key and a pad button together in ButtonClick, which alone
 * decides whether the race may pause now. A press counts only while the manager exists, its phase
 * is START, the game is not yet paused and no popup is active.
 */
#include "hud/controls/PauseButton.h"

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/UIWidget.h"
#include "foundation/input/JoystickInputs.h"
#include "modes/GameMode.h"
#include "race/flow/GameManager.h"
#include "ui/overlays/PopupBase.h"

namespace Module::UI {

void PauseButton::OnEnable() {
    TouchButton::OnEnable();
    // The base has subscribed the frame step by now, so OnDisable has a subscription to drop when
    // the object is hidden.
    GetSceneObject().SetActive(Core::GameMode::IsPausable());
}

void PauseButton::FrameStep() {
    TouchButton::FrameStep();
    if (engine::Input::GetKeyDown(engine::Key::P) || JoystickInputs::GetButtonDown(PadStartButton)) {
        ButtonClick();
    }
}

void PauseButton::ButtonClick() {
    Core::GameManager* manager = Core::GameManager::Self();
    if (manager == nullptr || manager->phase != Core::Phase::START || manager->GamePaused || PopupBase::Active()) {
        return;
    }
    manager->PauseGame();
}

void PauseButton::SetInteractable(bool interactable) {
    TouchButton::SetInteractable(interactable);
    if (engine::UIWidget* shown = widget.Get()) {
        shown->SetAlpha(interactable ? 1.0f : 0.5f);
    }
}

} // namespace Module::UI
