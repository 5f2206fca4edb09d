/*
 * Forwards the cars' UI requests to the buttons' lock flag, the loading cover and the screen
 * transition, holding no state of its own.
 */
#include "ui/overlays/CarUiService.h"

#include "ui/overlays/LoadingCover.h"
#include "ui/overlays/UITransition.h"
#include "ui/widgets/UIOstrelButton.h"

namespace Module::UI {

void CarUiService::Install() {
    // A function-local static, so the installed pointer outlives this call and repeated calls
    // install the same object.
    static CarUiService service;
    CarUiServices::Install(&service);
}

void CarUiService::SetButtonsLocked(bool locked) {
    UIOstrelButton::Locked = locked;
}

engine::Task<void> CarUiService::ShowLoadingCover(std::string messageKey, float autoHideDelay) {
    co_await LoadingCover::ShowAsync(messageKey, autoHideDelay);
}

void CarUiService::HideLoadingCover() {
    LoadingCover::Hide();
}

void CarUiService::IngameFlash(float from, float duration) {
    if (UITransition* transition = UITransition::Instance()) {
        transition->IngameFlash(from, duration);
    }
}

} // namespace Module::UI
