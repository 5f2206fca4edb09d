#pragma once

#include "engine/resources/Asset.h"
#include "race/flow/Category.h"

#include <array>
#include <cstdint>
#include <string>

namespace engine {
class LocalNotifications;
}

namespace Module::Core {

// The local-notification manager, the asset the game manager's template names: it turns a planned notification's
// kind into the text of its template and hands it to the device's notification service; it passes the data of a
// tapped notification to the game once, when the game first comes to the foreground, and then clears what the
// device shows and has scheduled, since the game plans the whole set again at its next pause.
//
// Asset data: {"channel", "channelName", "smallIcon", "largeIcon", "templates": [{"category", "title", "text"}]}, the
// titles and texts being localization keys; a planned notification may replace its template's title.
class NotificationsManager : public engine::Asset {
public:
    struct Template {
        std::string title;
        std::string text;
    };

    // Opens the device's service once and asks for permission when it was never asked. The desktop starts in the
    // foreground without a focus change, so a start in the foreground counts as the first foregrounding.
    void Initialize();
    void Release();
    // On gaining focus: the data of the notification that opened the app goes to the game manager (once a run),
    // then what is shown is dismissed and what is scheduled cancelled.
    void ApplicationFocus(bool hasFocus);
    // Schedules the kind's template at the time (UTC seconds) with the intent data and, when not empty, the title
    // in place of the template's; nothing before Initialize or without permission.
    void ScheduleNotification(Category category, std::int64_t fireTime, const std::string& intentData,
                              const std::string& replaceTitle);

    // The device service to use instead of the run's shared one (tests).
    void UseDevice(engine::LocalNotifications& device);

    const std::string& Channel() const { return channel; }
    const Template& TemplateOf(Category category) const { return templates[static_cast<std::size_t>(category)]; }

    bool Deserialize(const engine::Json& data) override;

private:
    engine::LocalNotifications* device = nullptr;
    bool initialized = false;
    bool launchHandled = false;
    std::string channel = "trelune";
    std::string channelName = "Trelune";
    std::string smallIcon;
    std::string largeIcon;
    std::array<Template, CategoryCount> templates;
};

} // namespace Module::Core
