/*
 * Tells by tag whether a scene object belongs to the player's or a computer driver's car; an
 * object that fails IsAlive is neither, as its tag is never read.
 */
#include "foundation/constants/Tags.h"

#include "engine/core/SceneObject.h"

namespace Module::Core {

namespace {

bool HasTag(const engine::SceneObject* object, const char* tag) {
    return engine::IsAlive(object) && object->HasTag(tag);
}

} // namespace

bool Tags::IsPlayer(const engine::SceneObject* object) {
    return HasTag(object, Player);
}
bool Tags::IsAI(const engine::SceneObject* object) {
    return HasTag(object, AI);
}
bool Tags::IsCar(const engine::SceneObject* object) {
    return IsPlayer(object) || IsAI(object);
}

} // namespace Module::Core
