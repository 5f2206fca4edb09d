#pragma once

#include "engine/tasks/Task.h"
#include "online/gameservices/IGameServicesPlatform.h"
#include "online/gameservices/SignInStatus.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Module::Online {

// The game-services sign-in behind one platform: the boot, the profile menu and the profile creation sign in through
// it and read the player's id and name. Main thread only.
class GameServicesManager {
public:
    // A sign-in that never completes is cut off after this much game time, and after RealTimeGuardSeconds of
    // unscaled time so that a time scale of 0 cannot hold it forever.
    static constexpr int SignInTimeoutMs = 15000;
    static constexpr float RealTimeGuardSeconds = 30.0f;
    static constexpr int FramesBeforeSignIn = 2;

    using PlatformFactory = std::function<std::shared_ptr<IGameServicesPlatform>()>;

    static void Init();
    static GameServicesManager& Instance();
    static void Release();
    // What Init makes the platform with; the desktop's own unless replaced (tests script one). Returns the previous.
    static PlatformFactory SetPlatformFactory(PlatformFactory factory);

    engine::Task<SignInStatus> SignInAsync(bool manually);
    bool IsSignedIn() const;
    std::string GetUserId() const;
    std::string GetUsername() const;
    void SignIn(bool manually, std::function<void(bool)> callback);
    void OverrideAuth(const std::string& userId, const std::string& username);
    std::optional<std::string> GetPlatformName() const;

    static std::string GetSignInError(SignInStatus status);

private:
    static void OnSignInResult(SignInStatus status, const std::function<void(bool)>& callback);
    static std::shared_ptr<IGameServicesPlatform>& Platform();
};

} // namespace Module::Online
