#pragma once

#include "data/services/ServiceSlot.h"

#include <string>

namespace Module::Core {

// What the game modes ask of the music. The presentation installs its implementation; without one no jingle or lobby
// music plays.
class ModesPresentationServices : public ServiceSlot<ModesPresentationServices> {
public:
    virtual ~ModesPresentationServices() = default;

    // The finish jingle: the winning one when positive (AudioController.PlayFinishAudio).
    virtual void PlayFinishAudio(bool positive) { (void)positive; }
    // The menu camera's bonus-race move, turning off and zooming in (MenuCamera.Play of its BonusMode phase).
    virtual void PlayBonusModeCamera() {}
    // A mode's lobby music, named by its race type: the clip asset and the music group (AudioController.LobiMusic
    // with GetMusic and GetAudioMixer).
    virtual void LobiMusic(const std::string& clip, const std::string& mixerGroup) {
        (void)clip;
        (void)mixerGroup;
    }
};

} // namespace Module::Core
