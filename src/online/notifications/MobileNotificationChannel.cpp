/*
 * Reads the notification channel's settings from JSON and hands them to a platform back end, which
 * does the registering.
 */
#include "online/notifications/MobileNotificationChannel.h"

#include "engine/core/Json.h"
#include "online/notifications/INotificationPlatform.h"

namespace Module::Online {

void MobileNotificationChannel::Register(INotificationPlatform& platform) const {
    platform.RegisterChannel(*this);
}

MobileNotificationChannel MobileNotificationChannel::FromJson(const engine::Json& data) {
    MobileNotificationChannel channel;
    // Data that is not an object gives a channel with the default settings and reports no error.
    if (!data.is_object()) {
        return channel;
    }
    // Each member is passed as its own fallback, so the defaults are stated in the struct alone.
    channel.Name = engine::JsonValue(data, "Name", channel.Name);
    channel.Description = engine::JsonValue(data, "Description", channel.Description);
    channel.ShowsBadge = engine::JsonValue(data, "ShowsBadge", channel.ShowsBadge);
    channel.ShowLights = engine::JsonValue(data, "ShowLights", channel.ShowLights);
    channel.Vibrates = engine::JsonValue(data, "Vibrates", channel.Vibrates);
    channel.HighPriority = engine::JsonValue(data, "HighPriority", channel.HighPriority);
    // The enums are read as their numbers: a "Style" of 4 becomes Popup and a "Privacy" of -1
    // becomes Secret.
    channel.Style = static_cast<NotificationStyle>(engine::JsonValue(data, "Style", static_cast<int>(channel.Style)));
    channel.Privacy = static_cast<PrivacyMode>(engine::JsonValue(data, "Privacy", static_cast<int>(channel.Privacy)));
    channel.VibrationPattern = engine::JsonValue(data, "VibrationPattern", channel.VibrationPattern);
    return channel;
}

} // namespace Module::Online
