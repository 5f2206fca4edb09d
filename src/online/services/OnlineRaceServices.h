#pragma once

#include "race/flow/RaceOnlineServices.h"

namespace Module::Online {

// What the online services answer the race core.
class OnlineRaceServices : public Module::Core::RaceOnlineServices {
public:
    bool IsOnline() override;
    engine::Task<bool> CheckStatusSilent() override;
};

} // namespace Module::Online
