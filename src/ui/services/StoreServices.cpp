/*
 * Default answers for a game without a store: advert requests end in an error notice, and a store
 * error only hides the loading cover.
 */
#include "ui/services/StoreServices.h"

#include "ui/overlays/LoadingCover.h"
#include "ui/overlays/Notify.h"

namespace {

constexpr const char* AdsUnavailable = "Notify.Err.AdsUnavailable";

} // namespace

void UiStoreServices::DisplayAdError(Callback<> onClosed) {
    (void)onClosed;
    Module::UI::Notify::Error(AdsUnavailable);
}

void UiStoreServices::OpenGiftBoxAds() {
    Module::UI::Notify::Error(AdsUnavailable);
}

void UiStoreServices::ShowStoreErrorMessage(const std::string& location) {
    (void)location;
    Module::UI::LoadingCover::Hide();
}
