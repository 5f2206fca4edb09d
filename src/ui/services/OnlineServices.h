#pragma once

#include <cstdint>

// What the UI needs of the online services, declared here for them to use.

// How a call to the backend ended.
enum class CloudResponse : std::uint8_t {
    None = 0,
    Success = 1,
    GMSSignInError = 2,
    GMSWrongUser = 3,
    SSLError = 4,
    ServerMaintenanceError = 5,
    ServerError = 6,
    SilentError = 7,
    DownloadError = 8,
    DeletedProfile = 9,
    UserBlocked = 10,
    AccountConflict = 11,
    Unknown = 12,
    JsonError = 13,
    Downloaded = 14,
};
