/*
 * Filters passes over the lap line: the collider must be a car or ghost, its state Started, and
 * its progress large enough before the racer is told.
 */
#include "race/track/LapTrigger.h"

#include "cars/controller/ICar.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "foundation/constants/Layers.h"
#include "foundation/constants/Tags.h"
#include "race/racers/Racer.h"
#include "race/track/TrackCars.h"

namespace Module::Core {

void LapTrigger::OnTriggerEnter(engine::Collider& other) {
    const engine::SceneObject& object = other.GetSceneObject();
    if (!Tags::IsCar(&object) && !Layers::IsGhost(&object)) {
        return;
    }
    const Cars::ICar* car = TrackCars::FindCar(object);
    if (!car || car->State() != Cars::RaceState::Started) {
        return;
    }
    Racer* racer = TrackCars::RacerOf(car);
    // For a lap length of 2000 the threshold is 1980, so a car that has just started is turned
    // away.
    if (racer && racer->GetProgress() >= LapShare * car->LapLength()) {
        racer->LapTriggered();
    }
}

} // namespace Module::Core
