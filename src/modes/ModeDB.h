#pragma once

#include "engine/core/Object.h"
#include "foundation/resources/Resource.h"

#include <vector>

namespace Module::Core {

class GameMode;
class GameType;

// The mode database (content/modes/ModeDB.json): the concrete game mode assets, one per mode, and the race-type
// assets, each by asset name. A mode asset names its class by "type"; one whose class this build does not have is
// left out.
class ModeDB : public OstrelLib::ResourceSingleton::Resource<ModeDB> {
public:
    static constexpr const char* assetName = "ModeDB";

    std::vector<engine::Ref<GameMode>> gameModes;
    std::vector<engine::Ref<GameType>> gameTypes;

    // The first listed mode that still exists and is a T or derives from it; null when none is.
    template <typename T> static T* GetGameMode() {
        for (const engine::Ref<GameMode>& entry : Instance().gameModes) {
            if (T* mode = dynamic_cast<T*>(entry.Get())) {
                return mode;
            }
        }
        return nullptr;
    }
    // The first race type with the id; null when none has it.
    static GameType* GetGameType(int id);
    // Resets every listed mode that still exists, in list order.
    static void ResetCache();

    bool Deserialize(const engine::Json& data) override;

private:
    static GameMode* LoadMode(const std::string& name);
};

} // namespace Module::Core
