#pragma once

#include "cars/services/GameManagerServices.h"

#include <vector>

namespace race_test {

// The game manager as the track's objects reach it: it records the phases they ask for.
class PhaseRequests : public Module::Core::GameManagerServices {
public:
    void ChangeGamePhase(Module::Core::Phase phase) override { phases.push_back(phase); }
    std::vector<Module::Core::Phase> phases;
};

} // namespace race_test
