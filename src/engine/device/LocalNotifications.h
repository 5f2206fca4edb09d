#pragma once

#include "engine/storage/DataFolder.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// The system's answer to "may this app post notifications".
enum class NotificationPermission { NotRequested, Pending, Allowed, Denied };

// A channel the notifications are posted on, with the settings a phone shows the user for it.
struct LocalNotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    int importance = 3;
    bool canBypassDnd = false;
    bool showsBadge = false;
    bool lights = false;
    bool vibrates = false;
    std::vector<std::int64_t> vibrationPattern;
    int lockScreenVisibility = 0;
};

// One notification as the system keeps it.
struct LocalNotification {
    int id = 0;
    std::string channel;
    std::string group;
    std::string title;
    std::string text;
    std::string smallIcon;
    std::string largeIcon;
    std::int64_t fireTime = 0;       // unix seconds
    std::int64_t repeatInterval = 0; // seconds; 0 = fires once
    std::string intentData;          // handed back unchanged when the notification is tapped
    std::optional<std::array<float, 4>> color;
    bool bigTextStyle = false;
    bool autoCancel = false;
    bool showTimestamp = false;
};

// The hour (0..23) the unix time falls in on the device's clock (its time zone).
int LocalHourOf(std::int64_t unixSeconds);

// Local notifications of a desktop that has no phone's notification service: the scheduled set is kept in
// "notifications.json" in the user data folder, so it outlives the run as a phone's would; what a phone would show
// is logged when it falls due; and a tap (from a test or the command line) makes a notification's intent data the
// one the next foregrounding of the game reads.
class LocalNotifications {
public:
    static constexpr const char* FileName = "notifications.json";

    explicit LocalNotifications(DataFolder folder);

    // The stand-in of the user's data folder, shared by the run.
    static LocalNotifications& Shared();

    NotificationPermission Permission() const;
    void SetPermission(NotificationPermission permission);
    // A desktop answers at once with the answer set for requests (granted unless set otherwise); the answer is kept
    // like the rest of the state.
    NotificationPermission RequestPermission();
    void SetRequestAnswer(NotificationPermission answer);

    void RegisterChannel(LocalNotificationChannel channel);
    void DeleteChannel(const std::string& id);
    const std::vector<LocalNotificationChannel>& Channels() const;

    // Keeps the notification (its id assigned here) and answers the id; nothing without permission (0).
    int Schedule(LocalNotification notification);
    void CancelAllScheduled();
    void DismissAllDisplayed();

    // Moves every notification due at `now` to the shown ones, logging it as a phone would show it; a repeating
    // one stays scheduled at its next time.
    void ShowDue(std::int64_t now);

    const std::vector<LocalNotification>& Scheduled() const;
    const std::vector<LocalNotification>& Displayed() const;

    // The user taps notification `id`, shown or still scheduled: false when there is none such.
    bool Tap(int id);
    // The intent data of the notification that opened or resumed the app, consumed by reading; empty when none.
    std::string TakeLaunchIntent();

    // Why the stored state could not be read, empty when it was (a damaged file is kept aside, not overwritten).
    const std::string& LoadError() const;

private:
    void Load();
    void Save() const;

    DataFolder folder;
    NotificationPermission permission = NotificationPermission::NotRequested;
    NotificationPermission requestAnswer = NotificationPermission::Allowed;
    std::vector<LocalNotificationChannel> channels;
    std::vector<LocalNotification> scheduled;
    std::vector<LocalNotification> displayed;
    std::string launchIntent;
    int nextId = 1;
    std::string loadError;
};

} // namespace engine
