#include "foundation/constants/Tags.h"

#include "engine/core/GameObject.h"

namespace Module::Core {

namespace {

bool HasTag(const engine::GameObject* object, const char* tag) {
    return engine::IsAlive(object) && object->CompareTag(tag);
}

} // namespace

bool Tags::IsPlayer(const engine::GameObject* object) {
    return HasTag(object, Player);
}
bool Tags::IsAI(const engine::GameObject* object) {
    return HasTag(object, AI);
}
bool Tags::IsCar(const engine::GameObject* object) {
    return IsPlayer(object) || IsAI(object);
}

} // namespace Module::Core
