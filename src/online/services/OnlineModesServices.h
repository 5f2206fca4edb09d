#pragma once

#include "modes/services/ModesOnlineServices.h"

namespace Module::Online {

// What the online services answer the game modes.
class OnlineModesServices : public Module::Core::ModesOnlineServices {
public:
    void LogLevelUp(int level) override;
};

} // namespace Module::Online
