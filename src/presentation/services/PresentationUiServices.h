#pragma once

#include "ui/services/PresentationServices.h"

namespace Module::Presentation {

// What the UI and the race core ask of the audio controller: whether it exists and whether the volume is 0.
class PresentationUiServices : public UiPresentationServices {
public:
    bool AudioControllerExists() override;
    bool AudioControllerMuted() override;
};

} // namespace Module::Presentation
