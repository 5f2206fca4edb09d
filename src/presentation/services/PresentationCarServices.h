#pragma once

#include "cars/presentation/CarPresentationServices.h"

namespace Module::Presentation {

// What the cars ask of the race presentation, as far as it is built: their visuals and sound, the skid marks, the
// race camera's angle and the audio controller.
class PresentationCarServices : public Cars::CarPresentationServices {
public:
    std::unique_ptr<Cars::CarVisualsSeam> CreateVisuals() override;
    std::unique_ptr<Cars::CarSoundSeam> CreateSound() override;
    Cars::SkidMarkSeam* Skidmarks() override;
    bool IsFPS() override;
    Cars::RaceAudioSeam* Audio() override;
};

} // namespace Module::Presentation
