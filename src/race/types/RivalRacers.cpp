/*
 * Owns the rival racers on the heap, so a reference from Create stays valid as the list grows,
 * until its rival is released.
 */
#include "race/types/RivalRacers.h"

#include "race/racers/RacerRival.h"

#include <algorithm>

namespace Module::Core {

// Defined here, where RacerRival is complete, because unique_ptr needs the full type to delete it.
RivalRacers::RivalRacers() = default;

RivalRacers::~RivalRacers() = default;

RacerRival& RivalRacers::Create() {
    rivals.push_back(std::make_unique<RacerRival>());
    return *rivals.back();
}

void RivalRacers::Release(RacerRival* rival) {
    const auto found =
        std::find_if(rivals.begin(), rivals.end(), [rival](const auto& owned) { return owned.get() == rival; });
    if (found == rivals.end()) {
        return;
    }
    (*found)->Destroy();
    rivals.erase(found);
}

void RivalRacers::ReleaseAll() {
    for (const auto& rival : rivals) {
        rival->Destroy();
    }
    rivals.clear();
}

} // namespace Module::Core
