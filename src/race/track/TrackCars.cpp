/*
 * Walks up from a collider's object to the car it belongs to, and from a car to its racer.
 */
#include "race/track/TrackCars.h"

#include "cars/controller/CarController.h"
#include "cars/ghost/Ghost.h"
#include "engine/core/SceneObject.h"
#include "race/racers/Racer.h"

namespace Module::Core::TrackCars {

Cars::CarController* FindController(const engine::SceneObject& object) {
    return object.FindInParents<Cars::CarController>();
}

Cars::ICar* FindCar(const engine::SceneObject& object) {
    // A controller found among the parents wins over a ghost, even a nearer one.
    if (Cars::CarController* controller = FindController(object)) {
        return controller;
    }
    return object.FindInParents<Cars::Ghost>();
}

Racer* RacerOf(const Cars::ICar* car) {
    return car ? dynamic_cast<Racer*>(car->RacerData()) : nullptr;
}

} // namespace Module::Core::TrackCars
