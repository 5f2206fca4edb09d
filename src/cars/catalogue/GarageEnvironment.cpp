/*
 * Loads one garage backdrop from JSON and ties it to the player's saved choice. The backdrop holds
 * no selected flag of its own: IsCurrent and SetCurrent both hand its id to the player's cars
 * record, so the ids have to be distinct for a single backdrop to count as selected.
 */
#include "cars/catalogue/GarageEnvironment.h"

#include "cars/catalogue/ContentRead.h"
#include "data/PlayerDB.h"
#include "data/records/PlayerCarsData.h"
#include "engine/core/Json.h"

namespace Module::Cars {

bool GarageEnvironment::IsCurrent() const {
    return PlayerDB::Cars().IsCurrentGarageEnvironment(id);
}

// Can be const because the player's record changes, not the backdrop.
void GarageEnvironment::SetCurrent() const {
    PlayerDB::Cars().SetGarageEnvironment(id);
}

void from_json(const engine::Json& json, GarageEnvironment& environment) {
    environment.id = engine::JsonValue(json, "id", environment.id);
    environment.buttonSpritename = engine::JsonValue(json, "buttonSpritename", environment.buttonSpritename);
    // Vectors are taken whole or not at all, so a malformed one keeps the default placement.
    environment.HDRI_position = ContentRead::Vector(json, "HDRI_position", environment.HDRI_position);
    environment.HDRI_scale = ContentRead::Vector(json, "HDRI_scale", environment.HDRI_scale);
    environment.reflectNearClipOffset =
        engine::JsonValue(json, "reflectNearClipOffset", environment.reflectNearClipOffset);
    environment.particle = engine::JsonValue(json, "particle", environment.particle);
    // "Environment" and 1 mean the same here; an unknown name or number keeps the present parent.
    environment.particleParent =
        ContentRead::Enum(json, "particleParent", environment.particleParent, GarageEnvironment::ParticleParentNames);
    environment.ground_DiffuseTex = engine::JsonValue(json, "ground_DiffuseTex", environment.ground_DiffuseTex);
    environment.ground_MaskTex = engine::JsonValue(json, "ground_MaskTex", environment.ground_MaskTex);
    environment.HDRI_MainTex = engine::JsonValue(json, "HDRI_MainTex", environment.HDRI_MainTex);
    environment.HDRI_BlurTex = engine::JsonValue(json, "HDRI_BlurTex", environment.HDRI_BlurTex);
    environment.cubemap = engine::JsonValue(json, "cubemap", environment.cubemap);
}

} // namespace Module::Cars
