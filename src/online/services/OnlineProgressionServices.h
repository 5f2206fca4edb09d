#pragma once

#include "data/services/ServiceSlot.h"

namespace Module::Online {

// What the online screens need of the progression menus, declared here for them to provide. The do-nothing
// service stands for "no progression menus": nothing opens.
class OnlineProgressionServices : public ServiceSlot<OnlineProgressionServices> {
public:
    virtual ~OnlineProgressionServices() = default;

    // Shows the events menu (EventsMenu's Show, no delay).
    virtual void OpenEventsMenu() {}
    // Shows the career menu (CareerMenu's Show, no delay).
    virtual void OpenCareerMenu() {}
};

} // namespace Module::Online
