/*
 * Reads one notification template from JSON and draws its title and body keys at random. FromJson
 * refuses an entry that could not be matched to a category or would have no text.
 */
#include "online/notifications/MobileNotificationData.h"

#include "engine/core/Json.h"
#include "engine/math/Random.h"

namespace Module::Online {

namespace {

// The empty list is answered before the draw, so the range holds at least one index and the random
// stream does not advance.
std::string PickFrom(const std::vector<std::string>& keys) {
    if (keys.empty()) {
        return {};
    }
    return keys[static_cast<std::size_t>(engine::Random::Presentation().Range(0, static_cast<int>(keys.size())))];
}

} // namespace

// Each call draws again; a caller that needs the same title twice must keep the string.
std::string MobileNotificationData::Title() const {
    return titles.empty() ? std::string(STANDART_TITLE) : PickFrom(titles);
}

std::string MobileNotificationData::Body() const {
    return PickFrom(bodies);
}

std::optional<MobileNotificationData> MobileNotificationData::FromJson(const engine::Json& data) {
    if (!data.is_object()) {
        return std::nullopt;
    }
    // The fallback of -1 lies outside the valid range, so a missing category is refused by the
    // same check as a bad number.
    const int category = engine::JsonValue(data, "category", -1);
    MobileNotificationData entry;
    entry.bodies = engine::JsonValue(data, "bodies", entry.bodies);
    if (category < 0 || category >= Module::Core::CategoryCount || entry.bodies.empty()) {
        return std::nullopt;
    }
    entry.category = static_cast<Module::Core::Category>(category);
    entry.preventAM = engine::JsonValue(data, "preventAM", entry.preventAM);
    entry.titles = engine::JsonValue(data, "titles", entry.titles);
    entry.titleFormatted = engine::JsonValue(data, "titleFormatted", entry.titleFormatted);
    const std::vector<float> color = engine::JsonValue(data, "color", std::vector<float>());
    // A list of another length than four is ignored and the colour stays all zero, which the
    // desktop back end takes as no colour.
    if (color.size() == entry.color.size()) {
        std::copy(color.begin(), color.end(), entry.color.begin());
    }
    entry.smallIcon = engine::JsonValue(data, "smallIcon", entry.smallIcon);
    entry.largeIcon = engine::JsonValue(data, "largeIcon", entry.largeIcon);
    entry.remindInterval = engine::JsonValue(data, "remindInterval", entry.remindInterval);
    entry.repeat = engine::JsonValue(data, "repeat", entry.repeat);
    entry.reminderTitle = engine::JsonValue(data, "reminderTitle", entry.reminderTitle);
    entry.reminderTitleFormatted = engine::JsonValue(data, "reminderTitleFormatted", entry.reminderTitleFormatted);
    entry.reminderBody = engine::JsonValue(data, "reminderBody", entry.reminderBody);
    return entry;
}

} // namespace Module::Online
