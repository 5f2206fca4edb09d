#pragma once

#include "tools/GameRace.h"

#include <string>

namespace Module::Cars {

// The track a free race of the type runs on: the named one (a name as under content/chapters), or, with no name, the
// first track of the track list that offers the type. False with the reason when the named track does not offer
// the type, or no track does.
bool FreeRaceTrack(RaceTypeKind type, const std::string& named, std::string& track, std::string& error);

} // namespace Module::Cars
