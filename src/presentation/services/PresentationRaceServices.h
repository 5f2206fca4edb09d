#pragma once

#include "race/services/RacePresentationServices.h"

namespace Module::Presentation {

// What the race core asks of the race presentation, as far as it is built: the race camera's phase hand-over and
// its return to the player's angle, and the audio controller's podium, car-unlock and menu music.
class PresentationRaceServices : public Core::RacePresentationServices {
public:
    bool GameCameraListening() override;
    void GameCameraPhaseChanged(Core::Phase phase) override;
    void SetGameCameraAngle() override;
    void PodiumMusic() override;
    void CarUnlockMusic() override;
    void MenuMusic() override;
};

} // namespace Module::Presentation
