#pragma once

#include "online/gameservices/SignInStatus.h"

#include <functional>
#include <string>

namespace Module::Online {

// The platform's game services: who the player is across devices. The callbacks of the sign-ins run on the main
// thread, at once or in a later frame.
class IGameServicesPlatform {
public:
    using SignInCallback = std::function<void(SignInStatus)>;

    virtual ~IGameServicesPlatform() = default;

    virtual std::string PlatformName() const = 0;
    virtual std::string UserId() const = 0;
    virtual void SetUserId(std::string id) = 0;
    virtual std::string Username() const = 0;
    virtual void SetUsername(std::string name) = 0;
    virtual void Activate() = 0;
    // Silent: never asks the player anything.
    virtual void SignIn(SignInCallback callback) = 0;
    virtual void SignInManually(SignInCallback callback) = 0;
    virtual bool IsSignedIn() const = 0;
};

} // namespace Module::Online
