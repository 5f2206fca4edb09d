/*
 * Sets the assist speed when a player-tagged collider enters and resets it on exit. Both handlers
 * act on the car of the static CarRacer::player, not on the collider that touched the zone.
 */
#include "race/track/AutoSpeedTrigger.h"

#include "cars/controller/CarController.h"
#include "cars/modules/Assists.h"
#include "cars/race/CarRacer.h"
#include "engine/core/Json.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "foundation/constants/Tags.h"

namespace Module::Core {

namespace {

// Gives null as soon as the player, controller or assists is absent, so callers need a single
// check.
Cars::Assists* PlayerAssists() {
    const CarRacer* player = CarRacer::player;
    Cars::CarController* car = player ? player->controller.Get() : nullptr;
    return car ? car->assists.get() : nullptr;
}

} // namespace

void AutoSpeedTrigger::OnTriggerEnter(engine::Collider& other) {
    if (!Tags::IsPlayer(&other.GetSceneObject())) {
        return;
    }
    if (Cars::Assists* assists = PlayerAssists()) {
        assists->SetAssistSpeed(assistSpeed);
    }
}

void AutoSpeedTrigger::OnTriggerExit(engine::Collider& other) {
    (void)other;
    if (Cars::Assists* assists = PlayerAssists()) {
        assists->ResetAssistSpeed();
    }
}

void AutoSpeedTrigger::Deserialize(const engine::Json& data) {
    assistSpeed = engine::JsonValue(data, "assistSpeed", assistSpeed);
}

} // namespace Module::Core
