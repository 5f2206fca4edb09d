#pragma once

#include <cstdint>
#include <string>

namespace Module::Cars {

class Car;

// The catalogue car of the id with the player's record of it at the upgrade level, in memory only: drives and
// simulated races never save. Null, with the reason, when no catalogue car has the id or the level is beyond the
// catalogue's levels.
const Car* PrepareCatalogueCar(std::int32_t id, int level, std::string& error);

} // namespace Module::Cars
