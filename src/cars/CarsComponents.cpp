/*
 * Registers the component types of the cars module, and the MeshSnap they use, with the engine's
 * registry.
 */
#include "cars/CarsComponents.h"

#include "cars/controller/CarCollision.h"
#include "cars/controller/CarController.h"
#include "cars/ghost/Ghost.h"
#include "cars/track/TrackGenerator.h"
#include "cars/wheels/AntiRollBar.h"
#include "cars/wheels/Wheel.h"
#include "cars/wheels/Wheels.h"
#include "engine/core/ComponentRegistry.h"
#include "foundation/meshsnapping/MeshSnap.h"

namespace Module::Cars {

// Each type is registered under its own TypeName, so a new component needs a line here. Code that
// looks these types up in the registry has to run after this call.
void RegisterCarsComponents() {
    engine::ComponentRegistry::Register<TrackGenerator>(TrackGenerator::TypeName);
    engine::ComponentRegistry::Register<CarController>(CarController::TypeName);
    engine::ComponentRegistry::Register<CarCollision>(CarCollision::TypeName);
    engine::ComponentRegistry::Register<Ghost>(Ghost::TypeName);
    engine::ComponentRegistry::Register<Wheels>(Wheels::TypeName);
    engine::ComponentRegistry::Register<Wheel>(Wheel::TypeName);
    engine::ComponentRegistry::Register<AntiRollBar>(AntiRollBar::TypeName);
    // The shadow meshes of the car models.
    using OstrelLib::MeshSnapping::MeshSnap;
    // MeshSnap lives in another library's namespace, hence the using declaration; the other types
    // are named without one.
    engine::ComponentRegistry::Register<MeshSnap>(MeshSnap::TypeName);
}

} // namespace Module::Cars
