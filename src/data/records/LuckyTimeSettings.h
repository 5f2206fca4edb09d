#pragma once

#include "data/records/JackpotReward.h"

#include <cstdint>
#include <deque>
#include <vector>

namespace Module::Cars {
class Car;
}

// Where the bonus-spin screen was opened from.
enum class LuckyTimeSource { Collector = 0, VSGame = 1, CareerGame = 2, BonusGame = 3 };

// The rules of the bonus spins: every versus car can receive 60 spins over the game, and the prizes of a car's spins
// are fixed once, as a queue built when it first receives spins.
class LuckyTimeSettings {
public:
    static constexpr int SpinsPerCar = 60;
    // Of each car's spins, how many count as credit spins, and how many credits its prizes hand out.
    static constexpr int CreditSpinsPerCar = 15;
    static constexpr int CreditRewardsPerCar = 3;

    // The car whose spins the bonus-spin screen shows, and where the screen was opened from; set by its openers.
    static inline Module::Cars::Car* car = nullptr;
    static inline LuckyTimeSource source = LuckyTimeSource::Collector;

    // The prize totals of one car: of the older spin version when `old`, else of the current queue.
    static std::int32_t GetCredits(bool old) { return old ? 6 : 3; }
    static std::int32_t GetGold(bool old) { return old ? 50 : 24; }
    static std::int32_t GetCash(bool old) { return old ? 60000 : 40000; }

    // The totals over the versus cars of the catalogue (or the given number of them).
    static int GetTotalSpins(int vsCarsNum = VSCarsNum()) { return vsCarsNum * SpinsPerCar; }
    static int GetTotalCreditRewards(int vsCarsNum = VSCarsNum()) { return vsCarsNum * CreditRewardsPerCar; }
    // The credits the store may sell over the game: 42 per versus car.
    static int GetCreditsForSale(int vsCarsNum = VSCarsNum()) {
        return GetTotalSpins(vsCarsNum) - vsCarsNum * CreditSpinsPerCar - GetTotalCreditRewards(vsCarsNum);
    }
    // Spins still to come over all cars.
    static int GetSpinsLeft();
    // The credits still for sale to this player.
    static int GetCreditsLeft();

    // The prizes of a car's next `totalSpins` spins, in spin order; empty for a car the catalogue lacks.
    static std::deque<JackpotReward> SetJackpotQueue(std::int32_t carId, int totalSpins);
    // The prizes shuffled into a queue.
    static std::deque<JackpotReward> SetQueue(std::vector<JackpotReward> prizes);

private:
    static int VSCarsNum();
};
