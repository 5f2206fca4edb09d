/*
 * Numbers objects from 1 and clears their shared life flag on destruction.
 */
#include "engine/core/Object.h"

namespace engine {

namespace {
int nextInstanceId = 1;
}

Object::Object() : life(std::make_shared<ObjectLife>()), instanceId(nextInstanceId++) {}

Object::~Object() {
    life->alive = false;
}

} // namespace engine
