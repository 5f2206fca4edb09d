#pragma once

#include "data/services/ServiceSlot.h"

namespace Module::Core {

// What the race core asks of the progression menus. They install their implementation; without one the menus are
// not there.
class RaceProgressionServices : public ServiceSlot<RaceProgressionServices> {
public:
    virtual ~RaceProgressionServices() = default;

    virtual void ShowVSMenu() {}
    virtual void ShowEventsMenu() {}
};

} // namespace Module::Core
