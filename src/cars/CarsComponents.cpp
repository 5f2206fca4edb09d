#include "cars/CarsComponents.h"

#include "cars/track/TrackGenerator.h"
#include "engine/core/ComponentRegistry.h"

namespace Module::Cars {

void RegisterCarsComponents() {
    engine::ComponentRegistry::Register<TrackGenerator>(TrackGenerator::TypeName);
}

} // namespace Module::Cars
