/*
 * Rebuilds each car's spin record from either of two older forms: spins used, spins left and a
 * queue of prizes for the rest. Both conversions walk the cars, settle the used count, subtract
 * what was already won from a per-car allowance and have the remainder laid out as a shuffled
 * queue. When all 60 spins are marked used but posters remain, the count is first rebuilt from the
 * prizes, which also rewrites the counters that the later subtraction reads. One race budget
 * serves all cars of a run, so the order of the cars decides which of them still get bonus races.
 */
#include "data/migration/LuckyTimeConversion.h"

#include "data/records/PlayerDataContainer.h"
#include "data/services/BonusSpinServices.h"
#include "data/services/CarCatalogueServices.h"
#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "foundation/utils/ArrayUtil.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace {

using OstrelLib::Utils::ArrayUtil;

constexpr int SpinsPerCar = LuckyTimeConversion::SpinsPerCar;
constexpr std::int32_t MaxCash = 40000;
constexpr std::int32_t BigCashPrize = 1500;
constexpr std::int32_t CashPrize = 300;

// Shared by all cars of one conversion: the bonus races still to hand out, less twelve.
struct RaceBudget {
    // Read once when a conversion starts, and it may begin below zero: 10 unplayed races give -2.
    std::int32_t left = BonusSpinServices::Current().GetUnplayedBonusRacesNum() - 12;
};

JackpotReward Prize(RewardType type, std::vector<std::int32_t> values = {}) {
    JackpotReward prize;
    prize.type = type;
    prize.values = std::move(values);
    return prize;
}

void Finish(LuckyTimeData& spins) {
    spins.spins = 0;
    spins.spinned = SpinsPerCar;
    spins.queue.clear();
}

// The used spins of a car whose counters say all 60 were used though posters remain, counted from its prizes.
std::int32_t RecountUsedSpins(JackpotData& counters, std::int32_t uncollected, std::int32_t cashPerSpin) {
    // Writes through the 16-bit counter and returns what it holds, so the local count and the
    // stored one agree after each addition.
    auto store = [&](std::int32_t value) {
        counters.usedCollectorSpins = static_cast<std::int16_t>(value);
        return counters.usedCollectorSpins;
    };
    // Each prize total is turned back into spins, remainders dropped. With 5 bonus races, 25 gold,
    // 10,000 cash at 2,000 a spin and 4 credits, the count is 5 + 2 + 5 + 1 = 13.
    std::int32_t used = store(counters.spinBonus);
    if (counters.spinGold >= 1) {
        used = store(used + counters.spinGold / 10);
    }
    if (counters.spinCash >= 1) {
        used = store(used + counters.spinCash / cashPerSpin);
    }
    if (counters.spinCredits >= 1) {
        used = store(used + counters.spinCredits / 3);
    }
    // At least one spin for each missing poster part, and never above 60. After 13 used spins with
    // 20 parts missing, 47 are left.
    counters.collectorSpins = static_cast<std::int16_t>(std::min(std::max(uncollected, SpinsPerCar - used), 60));
    // Prizes worth more than 60 spins are cut to 60, so the callers' subtraction from 60 does not
    // go negative.
    if (used >= 61) {
        counters.collectorSpins = 0;
        counters.usedCollectorSpins = SpinsPerCar;
        used = SpinsPerCar;
    }
    return used;
}

LuckyTimeMigrate Remaining(const JackpotData& counters, const LuckyTimeData& spins, std::int32_t carId,
                           std::int32_t size, RaceBudget& races) {
    // A car with used collector spins has the larger allowance, but what is still given has the
    // same ceiling for both. With 30 gold won, such a car gets 50 - 30 = 20, another gets 0. The
    // counter must already be recounted here.
    const bool old = counters.usedCollectorSpins > 0;
    LuckyTimeMigrate left;
    left.spins = size;
    left.cash = std::max(0, std::min((old ? 60000 : 40000) - counters.spinCash, MaxCash));
    // The ceiling can hide what was won, so spins already made take off up to 1,000 each, limited
    // by the cash won and by 2,000. One spin and 5,000 won leave 39,000.
    if (left.cash == MaxCash && spins.spinned >= 1) {
        left.cash = MaxCash - std::max(0, std::min({spins.spinned * 1000, counters.spinCash, 2000}));
    }
    left.gold = std::clamp((old ? 50 : 24) - counters.spinGold, 0, 24);
    left.credits = std::clamp((old ? 6 : 3) - counters.spinCredits, 0, 3);
    CarCatalogueServices& catalogue = CarCatalogueServices::Current();
    const std::int32_t bonus =
        catalogue.GetBonusSpins(carId).value_or(0) - (counters.spinBonus + counters.freeSpinBonuses);
    // A car gets all of its outstanding bonus races or none. With 3 left in the budget, a car owed
    // 5 takes it to -2 and gets 0.
    races.left -= bonus;
    left.bonus = races.left < 0 || bonus < 0 ? 0 : bonus;
    left.posters = catalogue.GetUncollectedPosterPartsNum(carId);
    return left;
}

void BuildQueue(const JackpotData& counters, LuckyTimeData& spins, std::int32_t carId, std::int32_t size,
                RaceBudget& races) {
    const LuckyTimeMigrate left = Remaining(counters, spins, carId, size, races);
    engine::Log::Info("Bonus spins of car {}: {}", carId, left.ToString());
    spins.queue = LuckyTimeConversion::MigrateLuckyTimeSpins(left, engine::Random::Shared());
}

void AddPosters(std::vector<JackpotReward>& prizes, std::int32_t parts, std::size_t count) {
    // As many parts as free slots: one part each fills the queue exactly. The caller has checked
    // that a slot is free, so the unsigned subtraction cannot wrap.
    if (static_cast<std::size_t>(parts) == count - prizes.size()) {
        for (std::int32_t i = 0; i < parts; ++i) {
            prizes.push_back(Prize(RewardType::Poster, {1}));
        }
        return;
    }
    // Otherwise up to five triples come first, then pairs, then a single. 20 parts make 5 triples,
    // 2 pairs and 1 single, 8 prizes in all.
    int triples = 0;
    while (prizes.size() < count && parts >= 1) {
        if (triples < 5 && parts >= 3) {
            prizes.push_back(Prize(RewardType::Poster, {1, 2, 3}));
            parts -= 3;
            ++triples;
        } else if (parts >= 2) {
            prizes.push_back(Prize(RewardType::Poster, {1, 2}));
            parts -= 2;
        } else {
            prizes.push_back(Prize(RewardType::Poster, {1}));
            parts -= 1;
        }
    }
}

// Cash prizes for `slots` spins: one big prize while the cash allows it, 300s for the rest, and what is left
// spread over the small prizes in growing steps.
std::vector<JackpotReward> CashPrizes(std::int32_t cash, std::int32_t slots) {
    std::vector<JackpotReward> prizes;
    // Below the ceiling the cash is held to about 1,000 per slot: 30,500 for 20 slots becomes
    // 20,500.
    if (cash < MaxCash && cash / 1000 > slots) {
        cash -= 1000 * (cash / 1000 - slots);
    }
    if (cash >= MaxCash) {
        prizes.push_back(Prize(RewardType::Cash, {BigCashPrize}));
        --slots;
        cash -= BigCashPrize;
    }
    // A last partial amount still gives a full prize. 700 cash makes three prizes of 300 and ends
    // at -200, which skips the spreading below.
    for (std::int32_t i = 0; i < slots && cash >= 1; ++i) {
        prizes.push_back(Prize(RewardType::Cash, {CashPrize}));
        cash -= CashPrize;
    }
    std::int32_t step = 0;
    // The step grows by 5 with each prize raised: two prizes gain 0 and 5 in the first round, 10
    // and 15 in the second. Small prizes stay below the big one, so cash can remain when none may
    // grow further; the limit of 300 rounds then ends the loop.
    for (int round = 0; round < 300 && cash >= 1; ++round) {
        for (JackpotReward& prize : prizes) {
            std::int32_t& value = prize.values.front();
            if (value == BigCashPrize || value + step >= BigCashPrize) {
                continue;
            }
            if (cash - step < 0) {
                value += cash;
                cash = 0;
                break;
            }
            value += step;
            cash -= step;
            step += 5;
        }
    }
    return prizes;
}

// Cash runs of one to three between the other prizes, drawn so a kind seldom follows itself; the last slot
// filled is the first spin.
std::deque<JackpotReward> Interleave(std::deque<JackpotReward> cash, std::vector<JackpotReward> others,
                                     std::size_t count, engine::Random& random) {
    std::vector<JackpotReward> slots;
    std::optional<RewardType> lastKind;
    while (slots.size() < count && (!cash.empty() || !others.empty())) {
        if (!cash.empty()) {
            // The run length follows the ratio of cash to other prizes. 20 cash prizes and 10
            // others give a ratio of 2 and a run of 1 or 2; at a ratio of 4 the run is 3. The
            // emptiness check also keeps the division from a zero count.
            int take = 1;
            if (cash.size() > others.size() && !others.empty()) {
                const auto ratio = static_cast<int>(
                    std::nearbyint(static_cast<float>(cash.size()) / static_cast<float>(others.size())));
                const int run = ratio >= 2 ? random.Range(ratio - 1, ratio + 1) : 1;
                take = run >= 2 ? std::min(run, 3) : 1;
            }
            for (int i = 0; i < take && !cash.empty() && slots.size() < count; ++i) {
                slots.push_back(std::move(cash.front()));
                cash.pop_front();
            }
        }
        if (slots.size() < count && !others.empty()) {
            int index = random.Range(0, static_cast<int>(others.size()));
            // The first draw has no previous kind and is accepted at once. Later ones are redrawn
            // while the kind repeats; the limit is needed once only one kind is left.
            for (int draws = 1; draws < 200 && lastKind == others[index].type; ++draws) {
                index = random.Range(0, static_cast<int>(others.size()));
            }
            lastKind = others[index].type;
            slots.push_back(std::move(others[index]));
            others.erase(others.begin() + index);
        }
    }
    return std::deque<JackpotReward>(slots.rbegin(), slots.rend());
}

} // namespace

std::deque<JackpotReward> LuckyTimeConversion::MigrateLuckyTimeSpins(const LuckyTimeMigrate& migration,
                                                                     engine::Random& random) {
    // A negative spin count becomes 0, which yields an empty queue.
    const auto count = static_cast<std::size_t>(std::max(0, migration.spins));
    std::vector<JackpotReward> prizes;
    auto finished = [&] { return prizes.size() >= count; };
    auto shuffled = [&] {
        ArrayUtil::Shuffle(prizes, random);
        return std::deque<JackpotReward>(prizes.begin(), prizes.end());
    };
    for (std::int32_t i = 0; i < migration.bonus && !finished(); ++i) {
        prizes.push_back(Prize(RewardType::BonusGame));
    }
    if (migration.posters >= 1 && !finished()) {
        AddPosters(prizes, migration.posters, count);
    }
    for (std::int32_t i = 0; i < migration.credits && !finished(); ++i) {
        prizes.push_back(Prize(RewardType::Credits, {1}));
    }
    // Gold is rounded up to whole prizes: 7 gold makes three prizes of 3.
    for (std::int32_t gold = migration.gold; gold >= 1 && !finished(); gold -= 3) {
        prizes.push_back(Prize(RewardType::Gold, {3}));
    }
    // Past this point at least one slot is free, so the cash prizes are never asked to fill zero
    // slots.
    if (finished()) {
        return shuffled();
    }
    std::vector<JackpotReward> cash = CashPrizes(migration.cash, static_cast<std::int32_t>(count - prizes.size()));
    // The spreading leaves the amounts in growing order, which the shuffle hides.
    ArrayUtil::Shuffle(cash, random);
    return Interleave(std::deque<JackpotReward>(cash.begin(), cash.end()), std::move(prizes), count, random);
}

void LuckyTimeConversion::FromJackpotData(PlayerDataContainer& data) {
    RaceBudget races;
    CarCatalogueServices& catalogue = CarCatalogueServices::Current();
    for (auto& [carId, counters] : data.Cars.jackpotData) {
        if (catalogue.GetCar(carId) == nullptr) {
            continue;
        }
        LuckyTimeData& spins = data.Cars.GetLuckyTimeData(carId);
        spins.carId = carId;
        // A car with no spins earned or used keeps its record without a queue.
        if (counters.collectorSpins == 0 && counters.usedCollectorSpins == 0) {
            continue;
        }
        std::int32_t used = counters.usedCollectorSpins;
        if (used == SpinsPerCar) {
            const std::int32_t uncollected = catalogue.GetUncollectedPosterPartsNum(carId);
            if (uncollected <= 0) {
                Finish(spins);
                continue;
            }
            used = RecountUsedSpins(counters, uncollected, 2000);
        }
        spins.spins = counters.collectorSpins;
        spins.spinned = used;
        if (used >= SpinsPerCar) {
            Finish(spins);
            continue;
        }
        const std::int32_t size = SpinsPerCar - used;
        // With the bonus races finished no more spins can be earned, so all unused ones are made
        // available: 47 after 13 used.
        if (catalogue.AreBonusRacesComplete(carId)) {
            spins.spins = size;
        }
        BuildQueue(counters, spins, carId, size, races);
    }
}

void LuckyTimeConversion::FromLuckyTimeData(PlayerDataContainer& data) {
    RaceBudget races;
    CarCatalogueServices& catalogue = CarCatalogueServices::Current();
    for (auto& [carId, spins] : data.Cars.luckyTimeData) {
        if (spins.claimed.size() >= SpinsPerCar) {
            Finish(spins);
            continue;
        }
        if (catalogue.GetCar(carId) == nullptr) {
            continue;
        }
        JackpotData& counters = data.Cars.GetJackpotData(carId);
        const std::int32_t uncollected = catalogue.GetUncollectedPosterPartsNum(carId);
        std::int32_t used = counters.usedCollectorSpins;
        if (used == SpinsPerCar) {
            if (uncollected <= 0) {
                Finish(spins);
                continue;
            }
            used = RecountUsedSpins(counters, uncollected, 500);
        }
        std::int32_t left = spins.spins;
        // The older counter may know of more used spins than the record does; the higher-level
        // count is then taken from it before the limit of 60 is applied.
        if (left < used) {
            spins.spinned = used;
        }
        std::int32_t played = std::min(spins.spinned, SpinsPerCar);
        spins.spinned = played;
        if (left > SpinsPerCar) {
            left = spins.spins = SpinsPerCar;
        }
        if (played == SpinsPerCar) {
            if (uncollected <= 0) {
                spins.spins = 0;
                spins.queue.clear();
                continue;
            }
            // All spins look used but posters remain, so the count is rebuilt from the claimed
            // prizes plus the recounted older spins. 10 claimed and 20 older ones give 30 used and
            // 30 left.
            const auto total = static_cast<std::int32_t>(spins.claimed.size()) + counters.usedCollectorSpins;
            spins.spinned = std::min(total, SpinsPerCar);
            spins.spins = SpinsPerCar - spins.spinned;
            if (total >= SpinsPerCar) {
                spins.spins = 0;
                spins.queue.clear();
                continue;
            }
            played = total;
            left = SpinsPerCar - total;
        } else if (played == 0 && left == 0) {
            continue;
        }
        const std::int32_t size = SpinsPerCar - played;
        if (left + played > SpinsPerCar || catalogue.AreVsRacesComplete(carId)) {
            spins.spins = size;
        }
        if (size <= 0) {
            Finish(spins);
            continue;
        }
        if (!spins.queue.empty()) {
            // A queue of the right length is kept, so the player's coming prizes do not change;
            // another length means it no longer matches the spins left and it is drawn anew.
            if (spins.queue.size() == static_cast<std::size_t>(size)) {
                continue;
            }
            spins.queue.clear();
        }
        BuildQueue(counters, spins, carId, size, races);
    }
}
