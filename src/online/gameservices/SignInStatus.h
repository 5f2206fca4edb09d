/*
 * Gives the outcomes of a sign-in fixed numbers, and a readable name for each to put in the log.
 */
#pragma once

#include <cstdint>

namespace Module::Online {

// How a game-services sign-in ended.
enum class SignInStatus : std::int32_t {
    // No answer yet: SignInAsync starts from this value and waits until it changes.
    Pending = 0,
    Success = 1,
    InternalError = 2,
    Canceled = 3,
    Inactive = 4,
};

constexpr const char* SignInStatusName(SignInStatus status) {
    switch (status) {
    case SignInStatus::Pending:
        return "Pending";
    case SignInStatus::Success:
        return "Success";
    case SignInStatus::InternalError:
        return "InternalError";
    case SignInStatus::Canceled:
        return "Canceled";
    case SignInStatus::Inactive:
        return "Inactive";
    }
    // Reached by a number cast to the enum that matches no enumerator.
    return "Unknown";
}

} // namespace Module::Online
