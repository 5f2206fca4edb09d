#pragma once

#include "cars/presentation/CarSoundSeam.h"
#include "cars/presentation/CarVisualsSeam.h"
#include "cars/presentation/RaceAudioSeam.h"
#include "cars/presentation/SkidMarkSeam.h"
#include "data/services/ServiceSlot.h"

#include <memory>

namespace Module::Cars {

// What a car asks of the race presentation: its visual and sound modules, the skid-mark renderer, the audio
// controller (the race core pauses it too) and the race camera. The race presentation installs its implementation;
// without one a car has modules that show and play nothing, and there is no renderer, controller or camera.
class CarPresentationServices : public ServiceSlot<CarPresentationServices> {
public:
    virtual ~CarPresentationServices() = default;

    virtual std::unique_ptr<CarVisualsSeam> CreateVisuals() { return std::make_unique<CarVisualsSeam>(); }
    virtual std::unique_ptr<CarSoundSeam> CreateSound() { return std::make_unique<CarSoundSeam>(); }
    virtual SkidMarkSeam* Skidmarks() { return nullptr; }
    virtual RaceAudioSeam* Audio() { return nullptr; }
    // The race camera shows the first-person angle.
    virtual bool IsFPS() { return false; }
};

} // namespace Module::Cars
