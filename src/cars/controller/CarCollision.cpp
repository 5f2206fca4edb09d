/*
 * Writes the name of the object that was hit to the log, or an empty name when the contact carries
 * no scene object.
 */
#include "cars/controller/CarCollision.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

#include <string>

namespace Module::Cars {

void CarCollision::OnCollisionEnter(const engine::Collision& collision) {
    engine::Log::Info("collided {}", collision.sceneObject ? collision.sceneObject->Name() : std::string());
}

} // namespace Module::Cars
