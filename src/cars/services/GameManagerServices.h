#pragma once

#include "cars/race/GamePhase.h"
#include "data/services/ServiceSlot.h"
#include "foundation/Callback.h"
#include "foundation/events/StaticEvent.h"

#include <optional>

namespace engine {
class Transform;
}

namespace Module::Core {

// What a car and the race core's track ask of the race core's game manager. The race core installs its implementation;
// without one there is no game manager.
class GameManagerServices : public ServiceSlot<GameManagerServices> {
public:
    // Raised by the game manager when a paused game is about to resume.
    static inline StaticEvent<Callback<>> OnGameWillResume;
    // Raised by the game manager with its new phase once it has moved to it. The cars keep the phase it gives rather
    // than asking for it in the middle of a tick.
    static inline StaticEvent<Callback<Phase>> OnGamePhaseChanged;

    virtual ~GameManagerServices() = default;

    // The game manager's phase; empty while there is no game manager. A car reads it once, when it wakes up.
    virtual std::optional<Phase> GamePhase() { return std::nullopt; }
    // Asks the game manager to move to the phase; the race core's track triggers ask for the finish.
    virtual void ChangeGamePhase(Phase phase) { (void)phase; }
    // Where the current race type's scene objects stop the intro drive; null when they have no stop line.
    virtual engine::Transform* IntroStopLine() { return nullptr; }
};

} // namespace Module::Core
