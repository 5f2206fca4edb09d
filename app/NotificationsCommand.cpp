/*
 * Serves the command line's notification options from the shared notification store: the tap and
 * the listing both bring it up to the present first, so they work on what a phone would show at
 * this moment.
 */
#include "NotificationsCommand.h"

#include "engine/device/LocalNotifications.h"

#include <cstdio>
#include <ctime>

namespace {

// The state is padded to nine columns, the length of "scheduled", so shown and scheduled rows line
// up. The intent label is printed only when there is intent data to follow it.
void Print(const char* state, const engine::LocalNotification& notification) {
    std::printf("#%d %-9s at %lld  %s | %s%s%s\n", notification.id, state,
                static_cast<long long>(notification.fireTime), notification.title.c_str(), notification.text.c_str(),
                notification.intentData.empty() ? "" : "  intent ", notification.intentData.c_str());
}

} // namespace

void ShowDueNotifications() {
    engine::LocalNotifications::Shared().ShowDue(std::time(nullptr));
}

void AnswerNotificationRequests(bool allow) {
    engine::LocalNotifications::Shared().SetRequestAnswer(allow ? engine::NotificationPermission::Allowed
                                                                : engine::NotificationPermission::Denied);
}

// Due notifications come up first, so one that fell due while the game was closed is already shown
// when it is tapped.
bool TapNotification(int id) {
    ShowDueNotifications();
    if (!engine::LocalNotifications::Shared().Tap(id)) {
        std::fprintf(stderr, "trelune: there is no notification #%d (see --notifications)\n", id);
        return false;
    }
    return true;
}

int ListNotifications() {
    ShowDueNotifications();
    const engine::LocalNotifications& notifications = engine::LocalNotifications::Shared();
    for (const engine::LocalNotification& notification : notifications.Displayed()) {
        Print("shown", notification);
    }
    for (const engine::LocalNotification& notification : notifications.Scheduled()) {
        Print("scheduled", notification);
    }
    if (notifications.Displayed().empty() && notifications.Scheduled().empty()) {
        std::puts("no notifications");
    }
    return 0;
}
