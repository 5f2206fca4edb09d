#pragma once

#include "data/services/ServiceSlot.h"

namespace Module::Core {

// What the game modes ask of the music. The presentation installs its implementation; without one no jingle plays.
class ModesPresentationServices : public ServiceSlot<ModesPresentationServices> {
public:
    virtual ~ModesPresentationServices() = default;

    // The finish jingle: the winning one when positive (AudioController.PlayFinishAudio).
    virtual void PlayFinishAudio(bool positive) { (void)positive; }
};

} // namespace Module::Core
