#pragma once

#include <memory>
#include <vector>

namespace Module::Core {

class RacerRival;

// The rival racers a race type made for its races: each lives until the race type lets its rivals go, and its car
// goes with it, so no car is left holding a racer that no longer exists.
class RivalRacers {
public:
    RivalRacers();
    ~RivalRacers();
    RivalRacers(const RivalRacers&) = delete;
    RivalRacers& operator=(const RivalRacers&) = delete;

    RacerRival& Create();
    // Destroys the rival and its car; nothing for a racer this list did not make.
    void Release(RacerRival* rival);
    void ReleaseAll();
    int Count() const { return static_cast<int>(rivals.size()); }

private:
    std::vector<std::unique_ptr<RacerRival>> rivals;
};

} // namespace Module::Core
