/*
 * Carries planned notifications to the device and a tapped one's data back to the game manager.
 * Deserialize fills the channel, icons and templates, and Initialize binds the device service.
 * ScheduleNotification and ApplicationFocus return at once before Initialize and after Release.
 */
#include "race/flow/NotificationsManager.h"

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/device/Application.h"
#include "engine/device/LocalNotifications.h"
#include "race/flow/GameManager.h"
#include "ui/localization/Strings.h"

namespace Module::Core {

// Keeps a pointer and takes no ownership, so the service must outlive its use here. Set before
// Initialize, it prevents the shared service from being picked.
void NotificationsManager::UseDevice(engine::LocalNotifications& service) {
    device = &service;
}

void NotificationsManager::Initialize() {
    if (initialized) {
        return;
    }
    if (device == nullptr) {
        device = &engine::LocalNotifications::Shared();
    }
    // Must be set before the ApplicationFocus call below, which returns early while it is false.
    initialized = true;
    if (device->Permission() == engine::NotificationPermission::NotRequested) {
        device->RequestPermission();
    }
    engine::Log::Info("Notifications: channel \"{}\" ({}) ready", channel, channelName);
    if (engine::Application::IsFocused()) {
        ApplicationFocus(true);
    }
}

// The device pointer and launchHandled keep their values, so a later Initialize uses the same
// service and does not hand over a launch intent a second time.
void NotificationsManager::Release() {
    initialized = false;
}

void NotificationsManager::ApplicationFocus(bool hasFocus) {
    if (!initialized || !hasFocus) {
        return;
    }
    if (!launchHandled) {
        // Set before the call out, so a focus change raised while the click is handled does not
        // take the intent again.
        launchHandled = true;
        const std::string intent = device->TakeLaunchIntent();
        if (!intent.empty()) {
            GameManager::OnNotificationClicked(intent);
        }
    }
    device->DismissAllDisplayed();
    device->CancelAllScheduled();
}

void NotificationsManager::ScheduleNotification(Category category, std::int64_t fireTime, const std::string& intentData,
                                                const std::string& replaceTitle) {
    if (!initialized || device->Permission() != engine::NotificationPermission::Allowed) {
        return;
    }
    // The category indexes the template array directly, so callers must pass one from 0 to
    // CategoryCount - 1.
    const Template& shown = TemplateOf(category);
    engine::LocalNotification notification;
    notification.channel = channel;
    notification.title = replaceTitle.empty() ? Strings::Localize(shown.title) : replaceTitle;
    notification.text = Strings::Localize(shown.text);
    notification.smallIcon = smallIcon;
    notification.largeIcon = largeIcon;
    notification.fireTime = fireTime;
    notification.intentData = intentData;
    device->Schedule(std::move(notification));
}

bool NotificationsManager::Deserialize(const engine::Json& data) {
    if (!data.is_object()) {
        return false;
    }
    channel = engine::JsonValue(data, "channel", channel);
    channelName = engine::JsonValue(data, "channelName", channelName);
    smallIcon = engine::JsonValue(data, "smallIcon", smallIcon);
    largeIcon = engine::JsonValue(data, "largeIcon", largeIcon);
    const auto list = data.find("templates");
    if (list == data.end() || !list->is_array()) {
        return true;
    }
    for (const engine::Json& entry : *list) {
        if (!entry.is_object()) {
            continue;
        }
        // The fallback of -1 sends an entry without a category into the skip branch below.
        const int category = engine::JsonValue(entry, "category", -1);
        if (category < 0 || category >= CategoryCount) {
            engine::Log::Warning("NotificationsManager \"{}\": a template of no known category is skipped", Name());
            continue;
        }
        Template& filled = templates[static_cast<std::size_t>(category)];
        // Unlike the channel and icons, a missing title or text becomes empty instead of keeping
        // its old value. A later entry of the same category replaces an earlier one.
        filled.title = engine::JsonValue(entry, "title", std::string());
        filled.text = engine::JsonValue(entry, "text", std::string());
    }
    return true;
}

} // namespace Module::Core
