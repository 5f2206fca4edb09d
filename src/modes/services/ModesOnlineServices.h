#pragma once

#include "data/services/ServiceSlot.h"

namespace Module::Core {

// What the game modes tell the online services. Analytics is off in this game, so the default does nothing.
class ModesOnlineServices : public ServiceSlot<ModesOnlineServices> {
public:
    virtual ~ModesOnlineServices() = default;

    // The player reached the level (FB.LogLevelUp).
    virtual void LogLevelUp(int level) { (void)level; }
};

} // namespace Module::Core
