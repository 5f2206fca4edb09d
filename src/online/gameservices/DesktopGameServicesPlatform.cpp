/*
 * Turns the account stored on this machine into a signed-in player. The sign-ins look for an
 * account, or ask the backend for a new one, and pass the result to Complete, which changes the
 * id, the name, the signed-in flag and the backend credentials together so that they agree.
 */
#include "online/gameservices/DesktopGameServicesPlatform.h"

#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "online/backend/BackendCredentials.h"

namespace Module::Online {

namespace {

bool accountsEnabled = true;
[[maybe_unused]] const bool enabledResetRegistered = engine::StaticState::AddReset([] { accountsEnabled = true; });

} // namespace

void DesktopGameServicesPlatform::SetAccountsEnabled(bool enabled) {
    accountsEnabled = enabled;
}

bool DesktopGameServicesPlatform::AccountsEnabled() {
    return accountsEnabled;
}

void DesktopGameServicesPlatform::SignIn(SignInCallback callback) {
    // A repeated silent sign-in is answered at once without reading the file. The switch is tested
    // too, so turning accounts off makes the next call sign the player out through Complete.
    if (signedIn && accountsEnabled) {
        if (callback) {
            callback(SignInStatus::Success);
        }
        return;
    }
    Complete(accountsEnabled ? DesktopAccountFile::Load() : std::nullopt, SignInStatus::Canceled, callback);
}

void DesktopGameServicesPlatform::SignInManually(SignInCallback callback) {
    if (!accountsEnabled) {
        Complete(std::nullopt, SignInStatus::Canceled, callback);
        return;
    }
    if (std::optional<DesktopAccount> stored = DesktopAccountFile::Load()) {
        // The status given here goes unused, because Complete reports Success whenever it gets an
        // account.
        Complete(stored, SignInStatus::Success, callback);
        return;
    }
    CreateAccount(std::move(callback)).Forget();
}

engine::Task<void> DesktopGameServicesPlatform::CreateAccount(SignInCallback callback) {
    // The request may outlast the platform, so it holds a weak reference. The platform has to be
    // owned by a shared_ptr, or this is empty from the start.
    const std::weak_ptr<DesktopGameServicesPlatform> alive = weak_from_this();
    const std::optional<BackendCredentials::NewAccountAnswer> made = co_await BackendCredentials::NewAccount();
    std::optional<DesktopAccount> account;
    if (made) {
        account = DesktopAccount{made->gsId, DesktopAccountFile::LoginName(), made->secret};
        // An account that cannot be kept would bind the save to a player who is gone at the next start.
        if (!DesktopAccountFile::Store(*account)) {
            // Dropping the account makes a failed write end like a failed request, with
            // InternalError.
            account.reset();
        }
    }
    if (const auto platform = alive.lock()) {
        platform->Complete(account, SignInStatus::InternalError, callback);
    } else if (callback) {
        // The platform is gone, so just the caller is told; a new account is already on disk for
        // the next Load.
        callback(account ? SignInStatus::Success : SignInStatus::InternalError);
    }
}

void DesktopGameServicesPlatform::Complete(const std::optional<DesktopAccount>& account, SignInStatus otherwise,
                                           const SignInCallback& callback) {
    userId.clear();
    username.clear();
    signedIn = account.has_value();
    const SignInStatus status = signedIn ? SignInStatus::Success : otherwise;
    engine::Log::Info("### Oyun Servisleri: {}", SignInStatusName(status));
    if (signedIn) {
        userId = account->gsId;
        username = account->name;
        BackendCredentials::SignIn(account->gsId, account->secret);
    } else {
        BackendCredentials::SignOut();
    }
    // Called last, so a callback that asks for the id or name already gets the new player.
    if (callback) {
        callback(status);
    }
}

} // namespace Module::Online
