#include "online/profile/ManualSignIn.h"

#include "online/gameservices/GameServicesManager.h"
#include "online/net/NetworkCheck.h"
#include "ui/overlays/LoadingCover.h"
#include "ui/widgets/UIOstrelButton.h"

#include <exception>

namespace Module::Online {

engine::Task<SignInStatus> ManualSignIn() {
    co_await UI::LoadingCover::ShowAsync("Cover.GoogleConnect");
    // The check only shows its dialogs; the sign-in tells whether the network was there.
    co_await NetworkCheck::GetStatusWithDialog(true, false, false);
    UI::UIOstrelButton::Locked = true;
    try {
        const SignInStatus status = co_await GameServicesManager::Instance().SignInAsync(true);
        UI::UIOstrelButton::Locked = false;
        co_return status;
    } catch (...) {
        UI::UIOstrelButton::Locked = false;
        throw;
    }
}

} // namespace Module::Online
