/*
 * Turns a notification template and a fire time into planned notifications in the device store,
 * and passes permission, channel and dismissal requests on to that store. SendNotification lets
 * CreateNotification fill in the texts and the look, then the template's reminder interval and
 * repeat flag decide between a single notification, a repeating one, or a first one with a
 * reminder. Texts are localized first, a title's argument is filled in next, and the user name
 * goes in last. The store is held by reference and must outlive this object.
 */
#include "online/notifications/DesktopNotificationPlatform.h"

#include "data/PlayerDB.h"
#include "data/records/PlayerProfileData.h"
#include "engine/device/LocalNotifications.h"
#include "online/notifications/MobileNotificationChannel.h"
#include "online/notifications/MobileNotificationData.h"
#include "ui/localization/Strings.h"

namespace Module::Online {

namespace {

constexpr const char* UserSlot = "{usr}";
constexpr const char* NamelessUser = "Racer";
// Below this squared length a colour counts as none.
constexpr float NoColour = 1e-10f;

// A device value without a case of its own reads as NotRequested, the state in which the manager
// may still ask the player.
PermissionState StateOf(engine::NotificationPermission permission) {
    switch (permission) {
    case engine::NotificationPermission::Allowed:
        return PermissionState::Allowed;
    case engine::NotificationPermission::Denied:
        return PermissionState::Denied;
    case engine::NotificationPermission::Pending:
        return PermissionState::Pending;
    default:
        return PermissionState::NotRequested;
    }
}

engine::NotificationPermission DevicePermissionOf(PermissionState state) {
    switch (state) {
    case PermissionState::Allowed:
        return engine::NotificationPermission::Allowed;
    case PermissionState::Denied:
        return engine::NotificationPermission::Denied;
    case PermissionState::Pending:
        return engine::NotificationPermission::Pending;
    default:
        return engine::NotificationPermission::NotRequested;
    }
}

// The search goes on behind the inserted name, so a user name that itself contains the slot is not
// expanded again and the loop ends. For "Hi {usr}!" and an empty user name, the slot at 3 becomes
// "Racer" and the next search starts at 3 + 5 = 8.
std::string WithUserName(std::string text) {
    const std::string& username = PlayerDB::User().username;
    // The conditional makes a temporary string in both cases; binding it to a const reference
    // keeps it alive until the function returns.
    const std::string& name = username.empty() ? std::string(NamelessUser) : username;
    const std::string slot = UserSlot;
    for (std::size_t at = text.find(slot); at != std::string::npos; at = text.find(slot, at + name.size())) {
        text.replace(at, slot.size(), name);
    }
    return text;
}

// The localized key, its "{0}" slot filled with the argument when the text has one and an argument is given.
std::string TitleText(const std::string& key, bool formatted, const std::string& argument) {
    const std::string text = Strings::Localize(key);
    return formatted && !argument.empty() ? Strings::Format(text, {argument}) : text;
}

// Title() and Body() draw at random, so filling the same notification twice can give different
// texts. The name goes in after localizing and formatting, so it also replaces a slot that came in
// with the title argument.
void FillTexts(engine::LocalNotification& notification, const MobileNotificationData& data,
               const std::string& replaceTitleData) {
    notification.title = WithUserName(TitleText(data.Title(), data.titleFormatted, replaceTitleData));
    notification.text = WithUserName(Strings::Localize(data.Body()));
}

// The copy brings over the channel, icons, colour and intent of the first notification; its time
// and texts are then replaced. A first time of 1000 with an interval of 600 gives 1600. Without a
// reminder title or body the template's own lists are drawn from again, so the wording may differ
// from the first.
engine::LocalNotification ReminderOf(const MobileNotificationData& data, const engine::LocalNotification& first,
                                     const std::string& replaceTitleData) {
    engine::LocalNotification reminder = first;
    reminder.fireTime = first.fireTime + data.remindInterval;
    reminder.title = data.reminderTitle.empty()
                         ? TitleText(data.Title(), data.titleFormatted, replaceTitleData)
                         : TitleText(data.reminderTitle, data.reminderTitleFormatted, replaceTitleData);
    reminder.text = Strings::Localize(data.reminderBody.empty() ? data.Body() : data.reminderBody);
    reminder.title = WithUserName(reminder.title);
    reminder.text = WithUserName(reminder.text);
    return reminder;
}

} // namespace

// The state is read from the device once; after that this copy changes in SetPermission and
// RequestRuntimePermission, and Permission() does not ask the device again.
DesktopNotificationPlatform::DesktopNotificationPlatform(engine::LocalNotifications& device)
    : device(device), permission(StateOf(device.Permission())) {}

PermissionState DesktopNotificationPlatform::Permission() const {
    return permission;
}

void DesktopNotificationPlatform::SetPermission(PermissionState state) {
    permission = state;
    device.SetPermission(DevicePermissionOf(state));
}

void DesktopNotificationPlatform::RequestRuntimePermission() {
    permission = StateOf(device.RequestPermission());
}

engine::LocalNotification DesktopNotificationPlatform::CreateNotification(const MobileNotificationData& data,
                                                                          std::int64_t fireTime,
                                                                          const std::string& intentData,
                                                                          const std::string& replaceTitleData) {
    engine::LocalNotification notification;
    // Returning before the group is set is the sign SendNotification checks to drop the
    // notification.
    if (fireTime == 0) {
        return notification;
    }
    FillTexts(notification, data, replaceTitleData);
    notification.channel = MobileNotificationChannel::Id;
    notification.group = MobileNotificationChannel::Id;
    notification.smallIcon = data.smallIcon;
    notification.largeIcon = data.largeIcon;
    notification.fireTime = fireTime;
    notification.intentData = intentData;
    notification.bigTextStyle = true;
    notification.autoCancel = false;
    notification.showTimestamp = true;
    // The sum covers all four components: (0, 0, 0, 0) gives 0 and leaves the notification's
    // colour as it was, while (0, 0, 0, 1) gives 1 and is set.
    float squared = 0.0f;
    for (const float component : data.color) {
        squared += component * component;
    }
    if (squared >= NoColour) {
        notification.color = data.color;
    }
    return notification;
}

void DesktopNotificationPlatform::SendNotification(const MobileNotificationData& fromData, std::int64_t fireTime,
                                                   const std::string& intentData, const std::string& replaceTitleData) {
    engine::LocalNotification notification = CreateNotification(fromData, fireTime, intentData, replaceTitleData);
    if (notification.group.empty()) {
        return;
    }
    if (!fromData.Remind()) {
        device.Schedule(std::move(notification));
        return;
    }
    // A repeating template gets one notification with an interval instead of a separate reminder,
    // so the reminder title and body are not used on this path. The texts are drawn anew and
    // replace those from CreateNotification.
    if (fromData.repeat) {
        notification.repeatInterval = fromData.remindInterval;
        notification.showTimestamp = false;
        FillTexts(notification, fromData, replaceTitleData);
        device.Schedule(std::move(notification));
        return;
    }
    // The reminder has to be built before the first notification is moved into the store, because
    // it copies that notification's fields.
    engine::LocalNotification reminder = ReminderOf(fromData, notification, replaceTitleData);
    device.Schedule(std::move(notification));
    device.Schedule(std::move(reminder));
}

void DesktopNotificationPlatform::CancelAllScheduledNotifications() {
    device.CancelAllScheduled();
}

void DesktopNotificationPlatform::DismissAllDisplayedNotifications() {
    device.DismissAllDisplayed();
}

std::string DesktopNotificationPlatform::GetLastNotificationData() {
    return device.TakeLaunchIntent();
}

void DesktopNotificationPlatform::RegisterChannel(const MobileNotificationChannel& channel) {
    engine::LocalNotificationChannel registered;
    // The id is the shared constant and not a setting, so it matches the channel
    // CreateNotification puts on its notifications.
    registered.id = MobileNotificationChannel::Id;
    registered.name = channel.Name;
    registered.description = channel.Description;
    // The enum's number itself is passed on, so changing a value in NotificationStyle changes the
    // importance the device gets: Popup arrives as 4.
    registered.importance = static_cast<int>(channel.Style);
    registered.canBypassDnd = channel.HighPriority;
    registered.showsBadge = channel.ShowsBadge;
    registered.lights = channel.ShowLights;
    registered.vibrates = channel.Vibrates;
    registered.vibrationPattern = channel.VibrationPattern;
    registered.lockScreenVisibility = static_cast<int>(channel.Privacy);
    device.RegisterChannel(std::move(registered));
}

void DesktopNotificationPlatform::DeleteChannel(const std::string& id) {
    device.DeleteChannel(id);
}

} // namespace Module::Online
