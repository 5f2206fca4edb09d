/*
 * Keeps the notification state in memory and mirrors it to one JSON file. The constructor loads
 * the file, and the methods that change stored state write the whole of it back through Save. A
 * notification enters through Schedule, moves to the displayed list when ShowDue is called with a
 * time at or past its fire time, and leaves its intent data behind when tapped, for
 * TakeLaunchIntent to collect once. Nothing here runs on a timer, so the caller must call ShowDue
 * for anything to appear.
 */
#include "engine/device/LocalNotifications.h"

#include "engine/core/JsonRead.h"
#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"

#include <algorithm>
#include <ctime>
#include <limits>
#include <optional>
#include <utility>

namespace engine {

namespace {

// Members a file written before they existed lacks keep their defaults.
template <typename T> void ReadOptional(const Json& json, const char* key, T& value) {
    // A missing member leaves `value` untouched, so the default set by the struct or class stands.
    if (const auto found = json.find(key); found != json.end()) {
        ReadJson(*found, value);
    }
}

} // namespace

void to_json(Json& json, const LocalNotificationChannel& channel) {
    json = Json{{"id", channel.id},
                {"name", channel.name},
                {"description", channel.description},
                {"importance", channel.importance},
                {"canBypassDnd", channel.canBypassDnd},
                {"showsBadge", channel.showsBadge},
                {"lights", channel.lights},
                {"vibrates", channel.vibrates},
                {"vibrationPattern", channel.vibrationPattern},
                {"lockScreenVisibility", channel.lockScreenVisibility}};
}

// Every member is required: `at` throws when one is missing, and Load then rejects the whole file,
// not just this channel. A member added later should go through ReadOptional, or files already
// stored stop loading.
void from_json(const Json& json, LocalNotificationChannel& channel) {
    ReadJson(json.at("id"), channel.id);
    ReadJson(json.at("name"), channel.name);
    ReadJson(json.at("description"), channel.description);
    ReadJson(json.at("importance"), channel.importance);
    ReadJson(json.at("canBypassDnd"), channel.canBypassDnd);
    ReadJson(json.at("showsBadge"), channel.showsBadge);
    ReadJson(json.at("lights"), channel.lights);
    ReadJson(json.at("vibrates"), channel.vibrates);
    ReadJson(json.at("vibrationPattern"), channel.vibrationPattern);
    ReadJson(json.at("lockScreenVisibility"), channel.lockScreenVisibility);
}

// The keys must match those in from_json. A notification without a colour is written with a null
// "color", which from_json reads back as no colour.
void to_json(Json& json, const LocalNotification& notification) {
    json = Json{{"id", notification.id},
                {"channel", notification.channel},
                {"group", notification.group},
                {"title", notification.title},
                {"text", notification.text},
                {"smallIcon", notification.smallIcon},
                {"largeIcon", notification.largeIcon},
                {"fireTime", notification.fireTime},
                {"repeatInterval", notification.repeatInterval},
                {"intentData", notification.intentData},
                {"color", notification.color.has_value() ? Json(*notification.color) : Json()},
                {"bigTextStyle", notification.bigTextStyle},
                {"autoCancel", notification.autoCancel},
                {"showTimestamp", notification.showTimestamp}};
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
    ReadOptional(json, "group", notification.group);
    ReadOptional(json, "bigTextStyle", notification.bigTextStyle);
    ReadOptional(json, "autoCancel", notification.autoCancel);
    ReadOptional(json, "showTimestamp", notification.showTimestamp);
    if (const auto color = json.find("color"); color != json.end() && !color->is_null()) {
        std::vector<float> read;
        ReadJson(*color, read);
        // The array below takes exactly four values, so a shorter or longer list is refused before
        // it is indexed.
        if (read.size() != 4) {
            throw JsonReadError(".color: not four components");
        }
        notification.color = std::array<float, 4>{read[0], read[1], read[2], read[3]};
    }
}

namespace {

// Must equal the number of NotificationPermission values, as Load refuses any stored number from
// this one up.
constexpr int PermissionCount = 4;

// The first repeat of a notification due at `now` that falls after it; none when that lies beyond the clock's range
// (the repeat then ends). Worked out in 128 bits: fire times from a file may lie anywhere in the range.
std::optional<std::int64_t> NextRepeat(const LocalNotification& notification, std::int64_t now) {
    // Needs a positive interval and a fire time no later than `now`; ShowDue checks both before
    // calling. With fire time 100, interval 60 and `now` 250, late is 150, 150 / 60 + 1 is 3, and
    // the next time is 280. When `now` is exactly 100 the result is 160, so it always lies after
    // `now`.
    const __int128 late = static_cast<__int128>(now) - notification.fireTime;
    const __int128 next =
        notification.fireTime + (late / notification.repeatInterval + 1) * notification.repeatInterval;
    if (next > std::numeric_limits<std::int64_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(next);
}

// The pointer leads into `list` and holds only until that list is changed.
const LocalNotification* FindById(const std::vector<LocalNotification>& list, int id) {
    const auto found = std::find_if(list.begin(), list.end(), [id](const auto& entry) { return entry.id == id; });
    return found == list.end() ? nullptr : &*found;
}

} // namespace

int LocalHourOf(std::int64_t unixSeconds) {
    const std::time_t time = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    // A time that cannot be turned into a calendar date counts as hour 0.
    if (localtime_r(&time, &local) == nullptr) {
        return 0;
    }
    return local.tm_hour;
}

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
    // Nothing is logged or written when the permission already equals the answer.
    if (permission != requestAnswer) {
        Log::Info("Notifications: permission {} (a desktop asks no one)",
                  requestAnswer == NotificationPermission::Allowed ? "granted" : "denied");
        SetPermission(requestAnswer);
    }
    return permission;
}

// Not part of the saved state: it affects later requests on this object and leaves the current
// permission as it is.
void LocalNotifications::SetRequestAnswer(NotificationPermission answer) {
    requestAnswer = answer;
}

void LocalNotifications::RegisterChannel(LocalNotificationChannel channel) {
    // Any channel with the same id goes first, so registering again replaces it and ids stay
    // unique; the new one lands at the end of the list.
    DeleteChannel(channel.id);
    Log::Info("Notifications: channel \"{}\" ({}) registered", channel.id, channel.name);
    channels.push_back(std::move(channel));
    Save();
}

void LocalNotifications::DeleteChannel(const std::string& id) {
    std::erase_if(channels, [&id](const LocalNotificationChannel& channel) { return channel.id == id; });
    Save();
}

const std::vector<LocalNotificationChannel>& LocalNotifications::Channels() const {
    return channels;
}

// 0 means refused. Real ids start at 1 and count upwards, and `nextId` is stored with the rest, so
// an id is not handed out again after a restart, even when its notification has been cancelled.
int LocalNotifications::Schedule(LocalNotification notification) {
    if (permission != NotificationPermission::Allowed) {
        return 0;
    }
    // Stops before the increment below could overflow; the largest int itself is therefore never
    // used as an id.
    if (nextId == std::numeric_limits<int>::max()) {
        Log::Error("Notifications: \"{}\" is not scheduled: every notification id has been used", notification.title);
        return 0;
    }
    notification.id = nextId++;
    Log::Info("Notifications: #{} \"{}\" scheduled for {}", notification.id, notification.title, notification.fireTime);
    scheduled.push_back(std::move(notification));
    Save();
    // Read from the stored entry, because `notification` has been moved from.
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

// A repeating notification that missed several turns is shown once per call, not once for each
// missed turn. It is then in both lists under the same id.
void LocalNotifications::ShowDue(std::int64_t now) {
    const std::size_t shownBefore = displayed.size();
    std::vector<LocalNotification> waiting;
    for (LocalNotification& notification : scheduled) {
        if (notification.fireTime > now) {
            waiting.push_back(std::move(notification));
            continue;
        }
        Log::Info("Notification shown: {} | {}", notification.title, notification.text);
        // Copied, not moved, since a repeating entry is still needed below. The copy keeps the
        // time it was due, while the scheduled entry gets the next one.
        displayed.push_back(notification);
        if (notification.repeatInterval <= 0) {
            continue;
        }
        if (const std::optional<std::int64_t> next = NextRepeat(notification, now)) {
            notification.fireTime = *next;
            waiting.push_back(std::move(notification));
        } else {
            Log::Warning("Notifications: #{} \"{}\" repeats no more: its next time lies beyond the clock",
                         notification.id, notification.title);
        }
    }
    // Needed even when nothing was due, because the loop has moved the waiting entries out of
    // `scheduled`.
    scheduled = std::move(waiting);
    // Each due notification adds one entry to `displayed`, so an unchanged size means there is
    // nothing new to store.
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

// Both lists keep the notification. A second tap before the intent is taken replaces the first
// one's data.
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
    // Clears the member in the same step, so a second call answers an empty string until another
    // tap. The file is rewritten only if there was something to take; otherwise a restart would
    // deliver the same intent again.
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
    // No file is the normal first run: the members keep their defaults and no error is recorded.
    if (!AtomicFile::Exists(*file)) {
        return;
    }
    const auto bytes = AtomicFile::Read(*file);
    // A failed read and a failed parse both end as a discarded value, which is not an object, so
    // they take the same error path as a file of the wrong shape.
    const Json json = (bytes ? ParseJson(ToString(*bytes)) : std::nullopt).value_or(Json(Json::value_t::discarded));
    try {
        if (!json.is_object()) {
            throw JsonReadError(": not a JSON object");
        }
        int storedPermission = 0;
        ReadJson(json.at("permission"), storedPermission);
        // Checked as a plain int before the cast, so `permission` never receives a number without
        // an enumerator.
        if (storedPermission < 0 || storedPermission >= PermissionCount) {
            throw JsonReadError(".permission: out of range");
        }
        ReadJson(json.at("nextId"), nextId);
        // An id of 0 would look like a refusal to the caller of Schedule.
        if (nextId < 1) {
            throw JsonReadError(".nextId: out of range");
        }
        ReadJson(json.at("scheduled"), scheduled);
        ReadJson(json.at("displayed"), displayed);
        ReadJson(json.at("launchIntent"), launchIntent);
        ReadOptional(json, "channels", channels);
        permission = static_cast<NotificationPermission>(storedPermission);
    } catch (const std::exception& error) {
        loadError = error.what();
        Log::Error("The notifications in {} could not be read ({}); they are kept aside and start empty",
                   file->string(), loadError);
        // Must happen before the next Save, which would otherwise write over the damaged file.
        AtomicFile::KeepAside(*file, std::time(nullptr));
        // The reads above fill the members one by one, so a failure in "displayed" leaves
        // `scheduled` already loaded. Everything is reset so that no half-read state remains.
        permission = NotificationPermission::NotRequested;
        scheduled.clear();
        displayed.clear();
        channels.clear();
        launchIntent.clear();
        nextId = 1;
    }
}

void LocalNotifications::Save() const {
    // The permission is stored as its number, so reordering the enumerators would change the
    // meaning of files already written.
    const Json json{{"permission", static_cast<int>(permission)},
                    {"nextId", nextId},
                    {"channels", channels},
                    {"scheduled", scheduled},
                    {"displayed", displayed},
                    {"launchIntent", launchIntent}};
    const auto file = folder.PathOf(FileName);
    // A failed write is only logged. The state in memory stays valid, and the next Save tries
    // again with all of it.
    if (const WriteResult written = AtomicFile::Write(*file, ToBytes(json.dump(2))); !written.Succeeded()) {
        Log::Error("The notifications could not be stored ({}); they hold for this run only", written.message);
    }
}

} // namespace engine
