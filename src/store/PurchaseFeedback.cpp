/*
 * Routes what the player sees of a purchase to the UI's overlays through virtual methods, so that
 * an installed replacement can take over. Callers go through Current on each use, which picks the
 * installed object or, without one, the UI's own. The overrides hold no state; the only shared
 * state is the pointer to the installed feedback.
 */
#include "store/PurchaseFeedback.h"

#include "engine/core/StaticState.h"
#include "ui/overlays/InternetLostDialog.h"
#include "ui/overlays/LoadingCover.h"
#include "ui/overlays/NoActonDialog.h"
#include "ui/overlays/Notify.h"
#include "ui/overlays/PopupMenu.h"
#include "ui/widgets/UIOstrelButton.h"

namespace Module::Store {

namespace {

PurchaseFeedback uiFeedback;
// Not owned: whoever installs a feedback has to put the previous one back before destroying it.
PurchaseFeedback* installed = nullptr;
// The initializer is there for its side effect, registering a reset that drops the installed
// feedback.
[[maybe_unused]] const bool resetRegistered = engine::StaticState::AddReset([] { installed = nullptr; });

} // namespace

PurchaseFeedback& PurchaseFeedback::Current() {
    return installed != nullptr ? *installed : uiFeedback;
}

PurchaseFeedback* PurchaseFeedback::Install(PurchaseFeedback* feedback) {
    PurchaseFeedback* previous = installed;
    installed = feedback;
    return previous;
}

// A coroutine does not copy what a reference parameter refers to, so messageKey has to outlive the
// awaited task.
engine::Task<void> PurchaseFeedback::ShowCover(const std::string& messageKey, float autoHide) {
    co_await UI::LoadingCover::ShowAsync(messageKey, autoHide);
}

void PurchaseFeedback::HideCover() {
    UI::LoadingCover::Hide();
}

engine::Task<void> PurchaseFeedback::Toast(const std::string& message, float seconds) {
    co_await UI::Notify::MessageAsync(message, seconds);
}

void PurchaseFeedback::LockButtons(bool locked) {
    UI::UIOstrelButton::Locked = locked;
}

void PurchaseFeedback::ShowErrorDialog(const std::string& report) {
    UI::PopupMenu::ShowErrorDialog(std::nullopt, report, 0.0f);
}

void PurchaseFeedback::ShowStoreUnavailable(const std::string& messageKey) {
    UI::NoActonDialog::Display("Dialog.Title.StoreUnavailable", messageKey);
}

void PurchaseFeedback::ShowConnectionLost() {
    UI::InternetLostDialog::Show();
}

engine::Task<void> PurchaseFeedback::ShowConnectionLostAsync() {
    co_await UI::InternetLostDialog::ShowAsync();
}

} // namespace Module::Store
