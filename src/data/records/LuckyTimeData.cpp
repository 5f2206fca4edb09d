/*
 * Keeps a car's playable spins, played spins and prize queue in step with its 60-spin limit.
 * AddSpins builds or keeps the queue, Spinned consumes its front, and CorrectSpins repairs the
 * counts before they are read and after each spin.
 */
#include "data/records/LuckyTimeData.h"

#include "data/PlayerDB.h"
#include "data/records/LuckyTimeSettings.h"
#include "data/records/PlayerCarsData.h"
#include "data/records/RecordIo.h"

#include <algorithm>

namespace {

constexpr std::int32_t SpinsPerCar = LuckyTimeSettings::SpinsPerCar;

} // namespace

void LuckyTimeData::AddSpins(std::int32_t add, std::int32_t id) {
    carId = id;
    if (spinned >= SpinsPerCar) {
        queue.clear();
        spins = 0;
        spinned = SpinsPerCar;
        return;
    }
    const std::int32_t left = SpinsPerCar - spinned;
    // Unplayed spins carry over, capped by what is left: with 50 played, 4 held and 10 added,
    // min(10, 14) gives 10.
    const std::int32_t granted = std::min(left, add + spins);
    if (!queue.empty()) {
        // A queue of the right length is kept, so a later grant does not redraw the prizes.
        if (static_cast<std::int32_t>(queue.size()) == left) {
            spins = granted;
            return;
        }
        queue.clear();
    }
    queue = LuckyTimeSettings::SetJackpotQueue(id, left);
    spins = queue.empty() ? 0 : granted;
}

void LuckyTimeData::CorrectSpins() {
    if (spinned >= SpinsPerCar) {
        spins = 0;
        spinned = SpinsPerCar;
    }
    const std::int32_t left = SpinsPerCar - spinned;
    if (spinned + spins > SpinsPerCar) {
        spins = std::max(left, 0);
    }
    if (left <= 0) {
        queue.clear();
        spins = 0;
        spinned = SpinsPerCar;
    } else if (!queue.empty() && static_cast<std::int32_t>(queue.size()) != left && carId > 0) {
        // Passing `left` makes every remaining spin playable: 20 played gives 40.
        queue.clear();
        AddSpins(left, carId);
    }
}

std::int32_t LuckyTimeData::GetRemainingSpins() {
    const std::int32_t played = spinned;
    CorrectSpins();
    return SpinsPerCar - played - spins;
}

void LuckyTimeData::Spinned() {
    if (queue.empty()) {
        spins = 0;
        spinned = SpinsPerCar;
        return;
    }
    spins -= 1;
    spinned += 1;
    PlayerDB::Cars().ltSpinnedNum += 1;
    // The front must be moved out before pop_front destroys it.
    claimed.push_back(std::move(queue.front()));
    queue.pop_front();
    CorrectSpins();
}

void to_json(engine::Json& json, const LuckyTimeData& record) {
    RecordIo::Write(json, record);
}

void from_json(const engine::Json& json, LuckyTimeData& record) {
    RecordIo::Read(json, record);
}
