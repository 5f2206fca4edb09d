#include "cars/controller/CarCollision.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <string>

namespace Module::Cars {

void CarCollision::OnCollisionEnter(const engine::Collision& collision) {
    engine::Log::Info("collided {}", collision.gameObject ? collision.gameObject->Name() : std::string());
}

} // namespace Module::Cars
