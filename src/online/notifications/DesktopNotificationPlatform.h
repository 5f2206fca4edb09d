#pragma once

#include "online/notifications/INotificationPlatform.h"

namespace engine {
class LocalNotifications;
struct LocalNotification;
} // namespace engine

namespace Module::Online {

// The notification back end of a desktop: the device's store of planned notifications (engine::LocalNotifications)
// stands in for a phone's service, so tests and the command line see what a phone would show.
class DesktopNotificationPlatform : public INotificationPlatform {
public:
    explicit DesktopNotificationPlatform(engine::LocalNotifications& device);

    PermissionState Permission() const override;
    void SetPermission(PermissionState state) override;
    void RequestRuntimePermission() override;
    void SendNotification(const MobileNotificationData& fromData, std::int64_t fireTime, const std::string& intentData,
                          const std::string& replaceTitleData) override;
    void CancelAllScheduledNotifications() override;
    void DismissAllDisplayedNotifications() override;
    void OnForeground() override {}
    void OnBackground() override {}
    std::string GetLastNotificationData() override;
    void RegisterChannel(const MobileNotificationChannel& channel) override;
    void DeleteChannel(const std::string& id) override;

    // The notification the template gives for the fire time; its group is empty for a fire time of 0 (not sent).
    static engine::LocalNotification CreateNotification(const MobileNotificationData& data, std::int64_t fireTime,
                                                        const std::string& intentData,
                                                        const std::string& replaceTitleData);

private:
    engine::LocalNotifications& device;
    PermissionState permission;
};

} // namespace Module::Online
