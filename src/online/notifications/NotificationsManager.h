#pragma once

#include "engine/resources/Asset.h"
#include "engine/tasks/Task.h"
#include "online/notifications/INotificationPlatform.h"
#include "online/notifications/MobileNotificationChannel.h"
#include "online/notifications/MobileNotificationData.h"
#include "online/notifications/NotificationPermissionType.h"
#include "online/notifications/PermissionState.h"
#include "race/flow/MobileNotifications.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class LocalNotifications;
}

namespace Module::Online {

// The local-notification manager the game manager keeps: the channel's settings and one template per kind. The
// notifications exist only while the game is away: what the game manager plans at its pause is cancelled when the
// game comes back, and the tap that brought it back is handed to the game manager once.
//
// Asset data: {"treluneChannel": {channel settings}, "notificationsData": [templates]}.
class NotificationsManager : public Module::Core::MobileNotifications {
public:
    static constexpr const char* CHANNEL_ID = MobileNotificationChannel::Id;
    // Channels of earlier versions, removed at set-up.
    static constexpr const char* LegacyChannels[] = {"trelune", "trelune_events", "trelune_vs"};
    // The tap is reported to analytics this long (real time) after it reached the game.
    static constexpr float TapReportDelay = 0.5f;

    ~NotificationsManager() override;

    // The game manager's notification manager; null without a game manager or one.
    static NotificationsManager* OfGame();

    void Initialize() override;
    void ApplicationFocus(bool hasFocus) override;
    void Release() override;
    void ScheduleNotification(Module::Core::Category category, std::int64_t fireTime, const std::string& intentData,
                              const std::string& replaceTitle) override;

    bool HasPermission() const;
    bool ShouldAskForPermission() const;
    bool ShouldAskForPermission(NotificationPermissionType type) const;
    // The explanatory dialog, then the system's request; runs over frames.
    engine::Task<void> RequestPermission(NotificationPermissionType type);
    // The system's request without a dialog; runs over frames.
    engine::Task<void> RequestPlatformPermission();
    void SetPermission(PermissionState state);

    // The device store the next set-up opens its back end on, instead of the run's shared one (tests).
    void UseDevice(engine::LocalNotifications& device);
    INotificationPlatform* Platform() const { return platform.get(); }
    const MobileNotificationChannel& Channel() const { return treluneChannel; }
    const std::vector<MobileNotificationData>& Templates() const { return notificationsData; }

    bool Deserialize(const engine::Json& data) override;

private:
    void InitializeInternal();
    void OnForegrounding();
    const MobileNotificationData* TemplateOf(Module::Core::Category category) const;
    std::int64_t WithoutEarlyMorning(std::int64_t fireTime) const;
    static engine::Task<void> ReportTapLater(std::string intentJson);
    static void AnalyticsReport(const std::string& json);
    engine::Task<void> WaitForRequest();
    // Step 5 of the flow: the reason refused, and where to change it later.
    static engine::Task<void> ShowPushSettings();

    MobileNotificationChannel treluneChannel;
    std::vector<MobileNotificationData> notificationsData;
    bool initialized = false;
    bool clickDataSent = false;
    std::unique_ptr<INotificationPlatform> platform;
    engine::LocalNotifications* device = nullptr;
};

} // namespace Module::Online
