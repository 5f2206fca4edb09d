#include "engine/device/LocalNotifications.h"

#include "engine/core/JsonRead.h"
#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"

#include <algorithm>
#include <ctime>
#include <utility>

namespace engine {

void to_json(Json& json, const LocalNotification& notification) {
    json = Json{{"id", notification.id},
                {"channel", notification.channel},
                {"title", notification.title},
                {"text", notification.text},
                {"smallIcon", notification.smallIcon},
                {"largeIcon", notification.largeIcon},
                {"fireTime", notification.fireTime},
                {"repeatInterval", notification.repeatInterval},
                {"intentData", notification.intentData}};
}

void from_json(const Json& json, LocalNotification& notification) {
    ReadJson(json.at("id"), notification.id);
    ReadJson(json.at("channel"), notification.channel);
    ReadJson(json.at("title"), notification.title);
    ReadJson(json.at("text"), notification.text);
    ReadJson(json.at("smallIcon"), notification.smallIcon);
    ReadJson(json.at("largeIcon"), notification.largeIcon);
    ReadJson(json.at("fireTime"), notification.fireTime);
    ReadJson(json.at("repeatInterval"), notification.repeatInterval);
    ReadJson(json.at("intentData"), notification.intentData);
}

namespace {

constexpr int PermissionCount = 4;

const LocalNotification* FindById(const std::vector<LocalNotification>& list, int id) {
    const auto found = std::find_if(list.begin(), list.end(), [id](const auto& entry) { return entry.id == id; });
    return found == list.end() ? nullptr : &*found;
}

} // namespace

LocalNotifications::LocalNotifications(DataFolder folder) : folder(std::move(folder)) {
    Load();
}

LocalNotifications& LocalNotifications::Shared() {
    static LocalNotifications shared(DataFolder::Shared());
    return shared;
}

NotificationPermission LocalNotifications::Permission() const {
    return permission;
}

void LocalNotifications::SetPermission(NotificationPermission value) {
    permission = value;
    Save();
}

NotificationPermission LocalNotifications::RequestPermission() {
    if (permission != NotificationPermission::Allowed) {
        Log::Info("Notifications: permission granted (a desktop asks no one)");
        SetPermission(NotificationPermission::Allowed);
    }
    return permission;
}

int LocalNotifications::Schedule(LocalNotification notification) {
    if (permission != NotificationPermission::Allowed) {
        return 0;
    }
    notification.id = nextId++;
    Log::Info("Notifications: #{} \"{}\" scheduled for {}", notification.id, notification.title, notification.fireTime);
    scheduled.push_back(std::move(notification));
    Save();
    return scheduled.back().id;
}

void LocalNotifications::CancelAllScheduled() {
    scheduled.clear();
    Save();
}

void LocalNotifications::DismissAllDisplayed() {
    displayed.clear();
    Save();
}

void LocalNotifications::ShowDue(std::int64_t now) {
    const std::size_t shownBefore = displayed.size();
    std::vector<LocalNotification> waiting;
    for (LocalNotification& notification : scheduled) {
        if (notification.fireTime > now) {
            waiting.push_back(std::move(notification));
            continue;
        }
        Log::Info("Notification shown: {} | {}", notification.title, notification.text);
        displayed.push_back(notification);
        if (notification.repeatInterval > 0) {
            const std::int64_t missed = (now - notification.fireTime) / notification.repeatInterval + 1;
            notification.fireTime += missed * notification.repeatInterval;
            waiting.push_back(std::move(notification));
        }
    }
    scheduled = std::move(waiting);
    if (displayed.size() != shownBefore) {
        Save();
    }
}

const std::vector<LocalNotification>& LocalNotifications::Scheduled() const {
    return scheduled;
}

const std::vector<LocalNotification>& LocalNotifications::Displayed() const {
    return displayed;
}

bool LocalNotifications::Tap(int id) {
    const LocalNotification* tapped = FindById(displayed, id);
    if (tapped == nullptr) {
        tapped = FindById(scheduled, id);
    }
    if (tapped == nullptr) {
        return false;
    }
    Log::Info("Notifications: #{} \"{}\" tapped", tapped->id, tapped->title);
    launchIntent = tapped->intentData;
    Save();
    return true;
}

std::string LocalNotifications::TakeLaunchIntent() {
    std::string intent = std::exchange(launchIntent, std::string());
    if (!intent.empty()) {
        Save();
    }
    return intent;
}

const std::string& LocalNotifications::LoadError() const {
    return loadError;
}

void LocalNotifications::Load() {
    const auto file = folder.PathOf(FileName);
    if (!AtomicFile::Exists(*file)) {
        return;
    }
    const auto bytes = AtomicFile::Read(*file);
    const Json json = (bytes ? ParseJson(ToString(*bytes)) : std::nullopt).value_or(Json(Json::value_t::discarded));
    try {
        if (!json.is_object()) {
            throw JsonReadError(": not a JSON object");
        }
        int storedPermission = 0;
        ReadJson(json.at("permission"), storedPermission);
        if (storedPermission < 0 || storedPermission >= PermissionCount) {
            throw JsonReadError(".permission: out of range");
        }
        ReadJson(json.at("nextId"), nextId);
        ReadJson(json.at("scheduled"), scheduled);
        ReadJson(json.at("displayed"), displayed);
        ReadJson(json.at("launchIntent"), launchIntent);
        permission = static_cast<NotificationPermission>(storedPermission);
    } catch (const std::exception& error) {
        loadError = error.what();
        Log::Error("The notifications in {} could not be read ({}); they are kept aside and start empty",
                   file->string(), loadError);
        AtomicFile::KeepAside(*file, std::time(nullptr));
        permission = NotificationPermission::NotRequested;
        scheduled.clear();
        displayed.clear();
        launchIntent.clear();
        nextId = 1;
    }
}

void LocalNotifications::Save() const {
    const Json json{{"permission", static_cast<int>(permission)},
                    {"nextId", nextId},
                    {"scheduled", scheduled},
                    {"displayed", displayed},
                    {"launchIntent", launchIntent}};
    const auto file = folder.PathOf(FileName);
    if (const WriteResult written = AtomicFile::Write(*file, ToBytes(json.dump(2))); !written.Succeeded()) {
        Log::Error("The notifications could not be stored ({}); they hold for this run only", written.message);
    }
}

} // namespace engine
