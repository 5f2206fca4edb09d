#pragma once

#include "cars/services/GameManagerServices.h"

namespace Module::Core {

// The cars and the track read the phase and ask for phases through their own slot; the live game manager answers.
// Without a game manager there is no phase and no change is made.
class GameManagerCarServices : public GameManagerServices {
public:
    std::optional<Phase> GamePhase() override;
    void ChangeGamePhase(Phase phase) override;
    engine::Transform* IntroStopLine() override;
};

} // namespace Module::Core
