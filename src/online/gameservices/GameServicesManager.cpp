/*
 * Holds the process's one manager and its platform, and signs the player in through them in two
 * ways. SignInAsync waits for the platform's answer within time limits and returns the status;
 * SignIn passes the answer to a callback and shows a failure as a notice. Both create the manager
 * and platform through Init when they are not there yet. The questions about the player go
 * straight to the platform and give an empty or false answer when there is none.
 */
#include "online/gameservices/GameServicesManager.h"

#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "engine/tasks/Awaiters.h"
#include "engine/tasks/CancellationToken.h"
#include "online/gameservices/DesktopGameServicesPlatform.h"
#include "ui/overlays/Notify.h"

#include <exception>

namespace Module::Online {

namespace {

struct Slots {
    std::unique_ptr<GameServicesManager> instance;
    std::shared_ptr<IGameServicesPlatform> platform;
    GameServicesManager::PlatformFactory factory;
};
Slots slots;
// The reset drops the factory as well, while Release keeps it.
[[maybe_unused]] const bool slotsResetRegistered = engine::StaticState::AddReset([] { slots = Slots{}; });

} // namespace

std::shared_ptr<IGameServicesPlatform>& GameServicesManager::Platform() {
    return slots.platform;
}

void GameServicesManager::Init() {
    if (!slots.instance) {
        slots.instance = std::make_unique<GameServicesManager>();
        // The platform is made together with the manager, so a factory set later has no effect
        // until Release. If the factory returns null, the platform stays null until then too.
        slots.platform = slots.factory ? slots.factory() : std::make_shared<DesktopGameServicesPlatform>();
    }
    if (slots.platform) {
        // Runs at every Init, also through Instance and both sign-ins, so a platform must accept
        // repeated calls.
        slots.platform->Activate();
    }
}

GameServicesManager& GameServicesManager::Instance() {
    Init();
    return *slots.instance;
}

void GameServicesManager::Release() {
    slots.platform.reset();
    slots.instance.reset();
}

GameServicesManager::PlatformFactory GameServicesManager::SetPlatformFactory(PlatformFactory factory) {
    // The previous factory is handed back so the caller can restore it; an empty one brings back
    // the desktop platform.
    return std::exchange(slots.factory, std::move(factory));
}

engine::Task<SignInStatus> GameServicesManager::SignInAsync(bool manually) {
    Init();
    // This copy keeps the platform alive through the waits below, even if Release runs meanwhile.
    const std::shared_ptr<IGameServicesPlatform> platform = Platform();
    if (!platform) {
        engine::Log::Error("Google play services platform null");
        co_return SignInStatus::Canceled;
    }
    // Shared with the callback, so an answer that comes after the wait has ended still writes to
    // valid memory.
    auto status = std::make_shared<SignInStatus>(SignInStatus::Pending);
    co_await engine::DelayFrame(FramesBeforeSignIn);
    try {
        IGameServicesPlatform::SignInCallback store = [status](SignInStatus reported) { *status = reported; };
        if (manually) {
            platform->SignInManually(std::move(store));
        } else {
            platform->SignIn(std::move(store));
        }
        engine::CancellationTokenSource timer;
        // 15000 ms become 15 s of game time. At a time scale of 0.25 that would take 60 s, so the
        // unscaled guard ends the wait at 30 s; at normal speed the timer is first.
        timer.CancelAfter(static_cast<float>(SignInTimeoutMs) / 1000.0f, engine::DelayType::Scaled);
        engine::CancellationTokenSource guard;
        guard.CancelAfter(RealTimeGuardSeconds, engine::DelayType::Unscaled);
        // The condition refers to guard, which has to outlive the wait; both sit in this
        // coroutine's frame.
        engine::WaitUntil answered(
            [status, &guard] { return *status != SignInStatus::Pending || guard.IsCancellationRequested(); },
            timer.Token());
        co_await answered;
        // Still Pending here means that the guard ended the wait, not the platform.
        if (*status != SignInStatus::Pending) {
            co_return *status;
        }
        engine::Log::Error("The game services sign-in did not answer within {} s of real time", RealTimeGuardSeconds);
    } catch (const std::exception& error) {
        engine::Log::Error("The game services sign-in did not complete: {}", error.what());
    }
    // Reached after a time-out or an exception. The platform is asked directly, so a player it
    // already holds as signed in still counts as Success.
    co_return IsSignedIn() ? SignInStatus::Success : SignInStatus::InternalError;
}

bool GameServicesManager::IsSignedIn() const {
    // A platform that throws is read as signed out; the id and name below turn an exception into
    // an empty string in the same way.
    try {
        return Platform() && Platform()->IsSignedIn();
    } catch (const std::exception&) {
        return false;
    }
}

std::string GameServicesManager::GetUserId() const {
    try {
        return Platform() ? Platform()->UserId() : std::string();
    } catch (const std::exception&) {
        return {};
    }
}

std::string GameServicesManager::GetUsername() const {
    try {
        return Platform() ? Platform()->Username() : std::string();
    } catch (const std::exception&) {
        return {};
    }
}

void GameServicesManager::SignIn(bool manually, std::function<void(bool)> callback) {
    try {
        Init();
        const std::shared_ptr<IGameServicesPlatform> platform = Platform();
        if (!platform) {
            if (callback) {
                callback(false);
            }
            return;
        }
        // The callback is copied and OnSignInResult is static, so a late answer does not need the
        // manager to exist any more.
        IGameServicesPlatform::SignInCallback report = [callback](SignInStatus status) {
            OnSignInResult(status, callback);
        };
        if (manually) {
            platform->SignInManually(std::move(report));
        } else {
            platform->SignIn(std::move(report));
        }
    } catch (const std::exception& error) {
        engine::Log::Warning("The game services sign-in could not start: {}", error.what());
    }
}

void GameServicesManager::OnSignInResult(SignInStatus status, const std::function<void(bool)>& callback) {
    // Keeps an exception from the caller's callback out of the platform that delivers the answer.
    // The callback runs first, so if it throws, no notice is shown.
    try {
        if (callback) {
            callback(status == SignInStatus::Success);
        }
        if (const std::string error = GetSignInError(status); !error.empty()) {
            UI::Notify::Error(error);
        }
    } catch (const std::exception& error) {
        engine::Log::Warning("The game services sign-in's answer could not be delivered: {}", error.what());
    }
}

std::string GameServicesManager::GetSignInError(SignInStatus status) {
    switch (status) {
    case SignInStatus::InternalError:
        return "Game Services is misconfigured.\nPlease report this issue from Settings/Support";
    case SignInStatus::Canceled:
        return "The sign in was canceled.";
    // Success, Pending and Inactive have no text, which OnSignInResult takes as nothing to show.
    default:
        return {};
    }
}

void GameServicesManager::OverrideAuth(const std::string& userId, const std::string& username) {
    // Replaces the id and name alone. On the desktop platform the signed-in flag and credentials
    // stay as they were, and the next completed sign-in overwrites both values.
    if (Platform()) {
        Platform()->SetUserId(userId);
        Platform()->SetUsername(username);
    }
}

std::optional<std::string> GameServicesManager::GetPlatformName() const {
    // Does not call Init, so before the first use there is no name.
    if (!Platform()) {
        return std::nullopt;
    }
    return Platform()->PlatformName();
}

} // namespace Module::Online
