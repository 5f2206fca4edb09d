#pragma once

#include "engine/core/JsonFwd.h"
#include "race/flow/Category.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Module::Online {

// One kind's notification template: localization keys of its titles and texts, its look and its reminder.
struct MobileNotificationData {
    static constexpr const char* STANDART_TITLE = "Trelune";

    Module::Core::Category category = Module::Core::Category::EventBegins;
    bool preventAM = false;
    std::vector<std::string> titles;
    bool titleFormatted = false;
    std::vector<std::string> bodies;
    std::array<float, 4> color{};
    std::string smallIcon;
    std::string largeIcon;
    std::int32_t remindInterval = 0;
    bool repeat = false;
    std::string reminderTitle;
    bool reminderTitleFormatted = false;
    std::string reminderBody;

    // A random title key from the presentation stream, or the standard title when there is none.
    std::string Title() const;
    // A random body key from the presentation stream; empty when the template has none.
    std::string Body() const;
    bool Remind() const { return remindInterval > 0; }

    // Nothing for an entry without a known category or without a body.
    static std::optional<MobileNotificationData> FromJson(const engine::Json& data);
};

} // namespace Module::Online
