#pragma once

#include "engine/tasks/Task.h"
#include "online/gameservices/DesktopAccountFile.h"
#include "online/gameservices/IGameServicesPlatform.h"

#include <memory>
#include <optional>
#include <string>

namespace Module::Online {

// A desktop has no phone's game services: its player is an account of the game's own backend, kept in the user's
// configuration folder. A silent sign-in takes the stored account or is Canceled; a manual one makes an account
// when none is stored (InternalError when the backend cannot be reached or refuses). Signed in, the backend's tokens
// are scoped to the account. With accounts turned off every sign-in is Canceled.
class DesktopGameServicesPlatform : public IGameServicesPlatform,
                                    public std::enable_shared_from_this<DesktopGameServicesPlatform> {
public:
    static constexpr const char* Name = "trelune_desktop";

    // Off for the whole process (the command line's choice): the signed-out road.
    static void SetAccountsEnabled(bool enabled);
    static bool AccountsEnabled();

    std::string PlatformName() const override { return Name; }
    std::string UserId() const override { return userId; }
    void SetUserId(std::string id) override { userId = std::move(id); }
    std::string Username() const override { return username; }
    void SetUsername(std::string name) override { username = std::move(name); }
    void Activate() override {}
    void SignIn(SignInCallback callback) override;
    void SignInManually(SignInCallback callback) override;
    bool IsSignedIn() const override { return signedIn; }

private:
    // Clears the last player, then takes the account (none: the given status).
    void Complete(const std::optional<DesktopAccount>& account, SignInStatus otherwise, const SignInCallback& callback);
    engine::Task<void> CreateAccount(SignInCallback callback);

    std::string userId;
    std::string username;
    bool signedIn = false;
};

} // namespace Module::Online
