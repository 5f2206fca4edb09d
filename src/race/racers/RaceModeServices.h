#pragma once

#include "data/services/ServiceSlot.h"

#include <string>

namespace Module::Core {

// A generated rival's name and flag.
struct Opponent {
    std::string name;
    std::string flag;

    bool IsValid() const { return !name.empty(); }
};

// What the racers ask of the game modes' catalogues of avatars, countries and names. The game modes install their
// implementation; without one a rival gets no avatar, no flag and no generated name.
class RaceModeServices : public ServiceSlot<RaceModeServices> {
public:
    virtual ~RaceModeServices() = default;

    // The sprite of a random avatar among those up to the last one whose level limit is at most the level.
    virtual std::string AvatarSpriteForLevel(int level) {
        (void)level;
        return {};
    }
    // The flag of a rival country drawn by weight.
    virtual std::string RandomCountryFlag() { return {}; }
    // A generated name for a random rival country, with that country's flag.
    virtual Opponent GenerateOpponent() { return {}; }
    // The flag of the default country.
    virtual std::string DefaultCountryFlag() { return {}; }
};

} // namespace Module::Core
