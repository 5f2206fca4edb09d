#pragma once

#include "modes/services/ModesPresentationServices.h"

namespace Module::Presentation {

// What the game modes ask of the audio controller: the race-end jingle and a mode's lobby music.
class PresentationModesServices : public Core::ModesPresentationServices {
public:
    void PlayFinishAudio(bool positive) override;
    void LobiMusic(const std::string& clip, const std::string& mixerGroup) override;
};

} // namespace Module::Presentation
