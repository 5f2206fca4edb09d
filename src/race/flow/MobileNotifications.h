#pragma once

#include "engine/resources/Asset.h"
#include "race/flow/Category.h"

#include <cstdint>
#include <string>

namespace Module::Core {

// The local notifications as the game manager plans them: set up when it is created, told of every focus change,
// released when it goes; the notifications for the time away are scheduled at its pause. The online services
// provide the asset (RaceOnlineServices::LoadNotifications).
class MobileNotifications : public engine::Asset {
public:
    virtual void Initialize() = 0;
    virtual void ApplicationFocus(bool hasFocus) = 0;
    virtual void Release() = 0;
    // fireTime in unix seconds (UTC), 0 for the kind's own interval; intentData the JSON of a tapped notification's
    // intent; replaceTitle the argument of the title's slot.
    virtual void ScheduleNotification(Category category, std::int64_t fireTime, const std::string& intentData,
                                      const std::string& replaceTitle) = 0;
};

} // namespace Module::Core
