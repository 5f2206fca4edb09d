#pragma once

#include "engine/tasks/Task.h"

namespace Module::Core {

// A ranking (leaderboard) menu, as the root of its template offers it.
class IRankingMenu {
public:
    virtual ~IRankingMenu() = default;

    // Opens the ranking of the race just run; completes with the opened menu, or null.
    virtual engine::Task<IRankingMenu*> OpenForCurrentRace() = 0;
    // The menu is still open.
    virtual bool IsAlive() const = 0;
};

} // namespace Module::Core
