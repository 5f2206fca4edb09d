/*
 * Loads the list of garage backdrops and finds one by id or by the player's selection. Both
 * lookups share one helper that falls back to the first entry, so null comes back only for an
 * empty list.
 */
#include "cars/catalogue/GarageEnvironmentData.h"

#include "engine/core/Json.h"

#include <algorithm>

namespace Module::Cars {

namespace {

template <typename Match>
const GarageEnvironment* FirstOrDefault(const std::vector<GarageEnvironment>& environments, Match match) {
    if (environments.empty()) {
        return nullptr;
    }
    auto found = std::find_if(environments.begin(), environments.end(), match);
    // The pointer leads into the vector itself, so it must not be kept across a reload or resize
    // of the list.
    return found != environments.end() ? &*found : &environments.front();
}

} // namespace

const GarageEnvironment* GarageEnvironmentData::Get(int id) const {
    return FirstOrDefault(environments, [id](const GarageEnvironment& environment) { return environment.id == id; });
}

const GarageEnvironment* GarageEnvironmentData::GetCurrent() const {
    return FirstOrDefault(environments, [](const GarageEnvironment& environment) { return environment.IsCurrent(); });
}

bool GarageEnvironmentData::Deserialize(const engine::Json& data) {
    environments = engine::JsonValue(data, "environments", environments);
    return true;
}

} // namespace Module::Cars
