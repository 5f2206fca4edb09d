#pragma once

namespace engine {
class SceneObject;
}

namespace Module::Cars {
class CarController;
class ICar;
} // namespace Module::Cars

namespace Module::Core {

class Racer;

// How the track's triggers find the car a collider belongs to.
namespace TrackCars {

// The car controller on the collider's object or its parents; null for anything else.
Cars::CarController* FindController(const engine::SceneObject& object);
// The car interface there: a driving car or a ghost.
Cars::ICar* FindCar(const engine::SceneObject& object);
// The race core's racer of a car; null when the car has none.
Racer* RacerOf(const Cars::ICar* car);

} // namespace TrackCars

} // namespace Module::Core
