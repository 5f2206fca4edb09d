/*
 * Builds the lists of game modes and race types from the names in the database's data, then serves
 * lookups and resets from them. A mode asset is read, made into an object of the class its "type"
 * names, filled from the same data and handed to the resource store. An entry that fails any step
 * is left out, so one bad asset does not stop the others.
 */
#include "modes/ModeDB.h"

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "modes/GameMode.h"
#include "modes/GameModeClasses.h"
#include "race/types/GameType.h"
#include "race/types/GameTypeAssets.h"

#include <string>

namespace Module::Core {

bool ModeDB::Deserialize(const engine::Json& data) {
    // Emptied first, so that reading the data again does not list entries twice.
    gameModes.clear();
    gameTypes.clear();
    for (const std::string& name : engine::JsonValue(data, "gameModes", std::vector<std::string>{})) {
        if (GameMode* mode = LoadMode(name)) {
            gameModes.emplace_back(mode);
        }
    }
    for (const std::string& name : engine::JsonValue(data, "gameTypes", std::vector<std::string>{})) {
        if (GameType* type = GameTypeAssets::Load(name)) {
            gameTypes.emplace_back(type);
        }
    }
    // Succeeds even when entries were left out or both lists are empty.
    return true;
}

GameMode* ModeDB::LoadMode(const std::string& name) {
    const auto data = engine::Resources::ReadAssetData(name);
    if (!data || !data->is_object()) {
        engine::Log::Error("ModeDB: the game mode asset \"{}\" is missing or unreadable", name);
        return nullptr;
    }
    const std::string typeName = engine::JsonValue(*data, "type", std::string());
    std::unique_ptr<GameMode> mode = GameModeClasses::Make(typeName);
    if (!mode) {
        engine::Log::Info("ModeDB: this build has no game mode class \"{}\"; the asset \"{}\" is left out", typeName,
                          name);
        return nullptr;
    }
    if (!mode->Deserialize(*data)) {
        engine::Log::Error("ModeDB: the game mode asset \"{}\" has data the game cannot use", name);
        return nullptr;
    }
    // Ownership moves to the resource store under the asset's name; the failed paths above free
    // the mode instead.
    return engine::Resources::Adopt<GameMode>(name, std::move(mode));
}

GameType* ModeDB::GetGameType(int id) {
    for (const engine::Ref<GameType>& entry : Instance().gameTypes) {
        // An entry can outlive its object, so null is checked before the id is read.
        GameType* type = entry.Get();
        if (type && type->id == id) {
            return type;
        }
    }
    return nullptr;
}

void ModeDB::ResetCache() {
    for (const engine::Ref<GameMode>& entry : Instance().gameModes) {
        if (GameMode* mode = entry.Get()) {
            mode->Reset();
        }
    }
}

} // namespace Module::Core
