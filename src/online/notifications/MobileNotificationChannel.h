#pragma once

#include "engine/core/JsonFwd.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Module::Online {

class INotificationPlatform;

// The platform's importance levels.
enum class NotificationStyle : std::int32_t { None = 0, NoSound = 2, Default = 3, Popup = 4 };
// The platform's lock-screen visibility levels.
enum class PrivacyMode : std::int32_t { Secret = -1, Private = 0, Public = 1 };

// The settings of the one channel every notification is posted on.
struct MobileNotificationChannel {
    static constexpr const char* Id = "orvanta";

    std::string Name;
    std::string Description;
    bool ShowsBadge = false;
    bool ShowLights = false;
    bool Vibrates = false;
    bool HighPriority = false;
    NotificationStyle Style = NotificationStyle::Default;
    PrivacyMode Privacy = PrivacyMode::Private;
    std::vector<std::int64_t> VibrationPattern;

    // Creates the channel on the platform with these settings.
    void Register(INotificationPlatform& platform) const;

    // Missing members keep their defaults.
    static MobileNotificationChannel FromJson(const engine::Json& data);
};

} // namespace Module::Online
