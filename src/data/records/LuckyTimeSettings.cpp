#include "data/records/LuckyTimeSettings.h"

#include "data/PlayerDB.h"
#include "data/records/PlayerCarsData.h"
#include "data/records/PlayerInventoryData.h"
#include "data/services/CarCatalogueServices.h"
#include "engine/math/MathFunctions.h"
#include "engine/math/Random.h"
#include "foundation/utils/ArrayUtil.h"

#include <cstddef>
#include <optional>

using OstrelLib::Utils::ArrayUtil;

namespace {

constexpr int PosterParts = 21;
// Poster prizes of three parts, before the rest of the parts go in twos and
// ones.
constexpr int MaxThreePartPosters = 5;
constexpr int GoldPrizes = 8;
constexpr std::int32_t GoldPrize = 3;
constexpr std::int32_t CreditPrize = 1;
constexpr std::int32_t BigCashPrize = 1500;
constexpr std::int32_t SmallCashPrize = 300;
constexpr int SpreadPasses = 100;
constexpr std::int32_t SpreadStepRaise = 5;
// A prize drawn after one of the same kind is drawn again, at most this many
// times.
constexpr int MaxRedraws = 100;
// With bonus races, how likely the first prize after the opening cash is the
// bonus race rather than a poster.
constexpr float BonusFirstAbove = 0.4f;

// Every prize but cash: the car's bonus races, then posters, credits and gold,
// as long as the spins last.
struct OtherPrizes {
    std::vector<JackpotReward> prizes;
    // The bonus races among them, at the front.
    int bonusCount = 0;
};

OtherPrizes MakeOtherPrizes(int bonusSpins, int totalSpins) {
    OtherPrizes other;
    auto room = [&] { return static_cast<int>(other.prizes.size()) < totalSpins; };
    for (int i = 0; i < bonusSpins && room(); ++i) {
        other.prizes.emplace_back(RewardType::BonusGame);
    }
    other.bonusCount = static_cast<int>(other.prizes.size());
    int partsLeft = PosterParts;
    int threePartPosters = 0;
    while (room() && partsLeft >= 1) {
        const int parts = threePartPosters < MaxThreePartPosters && partsLeft >= 3 ? 3 : partsLeft >= 2 ? 2 : 1;
        threePartPosters += parts == 3;
        JackpotReward& poster = other.prizes.emplace_back(RewardType::Poster);
        for (int part = 1; part <= parts; ++part) {
            poster.AddValue(part);
        }
        partsLeft -= parts;
    }
    for (int i = 0; i < LuckyTimeSettings::GetCredits(false) && room(); ++i) {
        other.prizes.push_back(JackpotReward(RewardType::Credits, {CreditPrize}));
    }
    for (int i = 0; i < GoldPrizes && room(); ++i) {
        other.prizes.push_back(JackpotReward(RewardType::Gold, {GoldPrize}));
    }
    return other;
}

// `count` cash prizes sharing the cash total: one big prize, the rest small
// ones raised by a growing step while the budget lasts, none reaching the big
// one. Shuffled.
std::vector<JackpotReward> MakeCashPrizes(int count) {
    std::vector<JackpotReward> cash{JackpotReward(RewardType::Cash, {BigCashPrize})};
    std::int32_t budget = LuckyTimeSettings::GetCash(false) - BigCashPrize;
    while (static_cast<int>(cash.size()) < count && budget > 0) {
        cash.push_back(JackpotReward(RewardType::Cash, {SmallCashPrize}));
        budget -= SmallCashPrize;
    }
    std::int32_t step = 0;
    for (int pass = 0; pass < SpreadPasses && budget >= 1; ++pass) {
        for (JackpotReward& prize : cash) {
            std::int32_t& value = prize.values.front();
            if (value + step >= BigCashPrize) {
                continue;
            }
            if (budget < step) {
                value += budget;
                budget = 0;
                break;
            }
            value += step;
            budget -= step;
            step += SpreadStepRaise;
        }
    }
    ArrayUtil::Shuffle(cash);
    return cash;
}

// How many cash prizes to place before the next other prize: while the opening
// draws last (`opening`), 1 before the first and 2 before the second; later as
// many as keep the cash spread evenly, at most 3.
int CashRun(int cashLeft, int othersLeft, int opening) {
    if (cashLeft <= othersLeft || opening == 2) {
        return 1;
    }
    if (opening == 1) {
        return 2;
    }
    if (othersLeft == 0) {
        return 1;
    }
    const int ratio = engine::math::RoundToInt(static_cast<float>(cashLeft) / static_cast<float>(othersLeft));
    return ratio <= 1 ? 1 : ratio == 2 ? 2 : 3;
}

// Lays the cash prizes between the other prizes so that cash comes first and no
// two other prizes of one kind follow each other where it can be helped. The
// first other prizes are the bonus race and a poster, in random order.
std::deque<JackpotReward> Interleave(OtherPrizes other, const std::vector<JackpotReward>& cash, int totalSpins) {
    engine::Random& random = engine::Random::Shared();
    std::vector<JackpotReward>& others = other.prizes;
    const bool hasBonus = other.bonusCount > 0;
    const bool bonusFirst = !hasBonus || random.Value() > BonusFirstAbove;
    std::vector<int> openingDraws{0};
    if (hasBonus) {
        openingDraws = bonusFirst ? std::vector<int>{0, other.bonusCount} : std::vector<int>{other.bonusCount, 0};
    }
    int opening = static_cast<int>(openingDraws.size());
    std::deque<JackpotReward> queue;
    auto full = [&] { return static_cast<int>(queue.size()) >= totalSpins; };
    std::size_t nextCash = 0;
    std::optional<RewardType> lastKind;
    while (!full()) {
        const int cashLeft = static_cast<int>(cash.size() - nextCash);
        const int othersLeft = static_cast<int>(others.size());
        if (cashLeft == 0 && othersLeft == 0) {
            break;
        }
        for (int run = cashLeft > 0 ? CashRun(cashLeft, othersLeft, opening) : 0;
             run > 0 && nextCash < cash.size() && !full(); --run) {
            queue.push_back(cash[nextCash++]);
        }
        if (full() || others.empty()) {
            continue;
        }
        int index = 0;
        if (opening > 0) {
            index = openingDraws[openingDraws.size() - opening];
            --opening;
        } else {
            index = random.Range(0, othersLeft);
        }
        for (int redraw = 0; redraw < MaxRedraws && others[index].type == lastKind; ++redraw) {
            index = random.Range(0, othersLeft);
        }
        lastKind = others[index].type;
        queue.push_back(std::move(others[index]));
        others.erase(others.begin() + index);
    }
    return queue;
}

} // namespace

int LuckyTimeSettings::VSCarsNum() {
    return CarCatalogueServices::Current().GetVSCarsNum();
}

int LuckyTimeSettings::GetSpinsLeft() {
    return GetTotalSpins() - PlayerDB::Cars().ltSpinnedNum;
}

int LuckyTimeSettings::GetCreditsLeft() {
    return GetCreditsForSale() - PlayerDB::Inventory().purchasedCredits;
}

std::deque<JackpotReward> LuckyTimeSettings::SetJackpotQueue(std::int32_t carId, int totalSpins) {
    const std::optional<std::int32_t> bonusSpins = CarCatalogueServices::Current().GetBonusSpins(carId);
    if (!bonusSpins) {
        return {};
    }
    OtherPrizes other = MakeOtherPrizes(*bonusSpins, totalSpins);
    const int cashCount = totalSpins - static_cast<int>(other.prizes.size());
    if (cashCount <= 0) {
        return SetQueue(std::move(other.prizes));
    }
    return Interleave(std::move(other), MakeCashPrizes(cashCount), totalSpins);
}

std::deque<JackpotReward> LuckyTimeSettings::SetQueue(std::vector<JackpotReward> prizes) {
    ArrayUtil::Shuffle(prizes);
    return {std::make_move_iterator(prizes.begin()), std::make_move_iterator(prizes.end())};
}
