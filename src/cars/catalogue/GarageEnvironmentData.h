#pragma once

#include "cars/catalogue/GarageEnvironment.h"
#include "engine/resources/Asset.h"

#include <vector>

namespace Module::Cars {

// The garage stage's backdrops, loaded by the name "GarageEnvironmentData".
class GarageEnvironmentData : public engine::Asset {
public:
    static constexpr const char* assetName = "GarageEnvironmentData";

    std::vector<GarageEnvironment> environments;

    // The first environment with the id, else the first environment; null when there is none.
    const GarageEnvironment* Get(int id) const;
    // The first environment that is the player's selected one, else the first environment; null when there is none.
    const GarageEnvironment* GetCurrent() const;

    bool Deserialize(const engine::Json& data) override;
};

} // namespace Module::Cars
