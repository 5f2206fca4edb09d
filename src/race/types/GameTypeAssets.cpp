/*
 * Turns an asset name into a loaded race type through a fixed table that pairs each name with the
 * loader of its concrete class. An unlisted name and a listed one whose data fails to load both
 * give null, each with its own logged error.
 */
#include "race/types/GameTypeAssets.h"

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "race/types/Championship.h"
#include "race/types/Drift.h"
#include "race/types/Endurance.h"
#include "race/types/Rallycross.h"
#include "race/types/TimeTrial.h"
#include "race/types/VS.h"

#include <array>
#include <utility>

namespace Module::Core {

namespace {

// Gives the loaders of different classes one signature returning the base pointer, so they fit in
// one table.
template <typename T> GameType* LoadAs(std::string_view name) {
    return engine::Resources::Load<T>(name);
}

using Loader = GameType* (*)(std::string_view);

// A race type missing from this table cannot be loaded by name, even if its asset exists.
constexpr std::array<std::pair<std::string_view, Loader>, 6> Loaders{{
    {"GameType_Championship", LoadAs<Championship>},
    {"GameType_Drift", LoadAs<Drift>},
    {"GameType_TimeTrial", LoadAs<TimeTrial>},
    {"GameType_Rallycross", LoadAs<Rallycross>},
    {"GameType_Endurance", LoadAs<Endurance>},
    {"GameType_VS", LoadAs<VS>},
}};

} // namespace

GameType* GameTypeAssets::Load(std::string_view name) {
    for (const auto& [asset, load] : Loaders) {
        if (asset == name) {
            GameType* type = load(name);
            if (!type) {
                engine::Log::Error("GameTypeAssets: the race type \"{}\" has no usable data", name);
            }
            return type;
        }
    }
    engine::Log::Error("GameTypeAssets: \"{}\" is no race type's asset", name);
    return nullptr;
}

} // namespace Module::Core
