#pragma once

#include "online/notifications/PermissionState.h"

#include <cstdint>
#include <string>

namespace Module::Online {

struct MobileNotificationChannel;
struct MobileNotificationData;

// The device's local-notification service as the notification manager uses it.
class INotificationPlatform {
public:
    virtual ~INotificationPlatform() = default;

    virtual PermissionState Permission() const = 0;
    virtual void SetPermission(PermissionState state) = 0;
    // Starts the system's request; the state is Pending while the system asks.
    virtual void RequestRuntimePermission() = 0;
    // Builds the template's notification for the fire time (unix seconds) and posts it, with its reminder or repeat.
    virtual void SendNotification(const MobileNotificationData& fromData, std::int64_t fireTime,
                                  const std::string& intentData, const std::string& replaceTitleData) = 0;
    virtual void CancelAllScheduledNotifications() = 0;
    virtual void DismissAllDisplayedNotifications() = 0;
    virtual void OnForeground() = 0;
    virtual void OnBackground() = 0;
    // The intent data of the notification that opened or resumed the app; empty when none.
    virtual std::string GetLastNotificationData() = 0;

    virtual void RegisterChannel(const MobileNotificationChannel& channel) = 0;
    virtual void DeleteChannel(const std::string& id) = 0;
};

} // namespace Module::Online
