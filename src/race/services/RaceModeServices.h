#pragma once

#include "data/records/CarGroup.h"
#include "data/records/Currency.h"
#include "data/services/ServiceSlot.h"
#include "race/services/Opponent.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class IVSGame;

namespace Module::Cars {
class Car;
}

namespace Module::Core {

// One event of an event layout's slot, as the notification planning reads it.
struct EventStart {
    // UTC seconds.
    std::int64_t start = 0;
    std::string title;
    bool completed = false;
};

// The next event layout of the events mode: its start and the events of the slots the planning visits.
struct EventLayoutStarts {
    std::int64_t startDate = 0;
    std::vector<EventStart> rallycross;
    std::vector<EventStart> endurance;
    std::vector<EventStart> championship1;
    std::vector<EventStart> championship2;
    std::vector<EventStart> driftTournament;
    std::vector<EventStart> daily;
};

// What the race core asks of the game modes: their catalogues of avatars, countries and names for the rivals, the
// saved reward queue, the versus games of the cars, and the events and career seasons to come. The game modes install
// their implementation; without one a rival gets no avatar, no flag and no generated name, the queue is empty and
// takes nothing, no car has a versus game and there are no events or seasons.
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

    // Rewards.Exists: the queue holds packs.
    virtual bool RewardsExist() { return false; }
    // Rewards.ClaimInBackground: grants every queued pack without showing it.
    virtual void ClaimRewardsInBackground() {}
    // Rewards.Current.Contains: a queued pack holds a currency reward of the kind earned at one of the locations.
    virtual bool RewardQueued(FundType type, const std::vector<std::string>& locations) {
        (void)type;
        (void)locations;
        return false;
    }
    // Rewards.CreatePrizeBox: queues one prize box of the currency rewards earned at the location, in the order
    // credits, gold, cash; a reward not made is passed as none.
    virtual void CreatePrizeBox(const std::optional<Currency>& credits, const std::optional<Currency>& gold,
                                const std::optional<Currency>& cash, const std::string& location) {
        (void)credits;
        (void)gold;
        (void)cash;
        (void)location;
    }
    // Rewards.CreateDoubleGiftBox: queues a gift box of the currencies, in order, for the car (0 for none), with
    // no listener.
    virtual void CreateDoubleGiftBox(const std::vector<Currency>& currencies, const std::string& location,
                                     std::int32_t carId) {
        (void)currencies;
        (void)location;
        (void)carId;
    }

    // Car.GetVSGame: the versus game that uses the car; null when none does.
    virtual const IVSGame* GetVSGame(const Cars::Car& car) {
        (void)car;
        return nullptr;
    }

    // The car groups of the active event layout (EventsGameMode.GetActiveEventLayout, EventLayout.GetCarGroups);
    // none without a running layout.
    virtual std::vector<Cars::CarGroup> ActiveEventLayoutCarGroups() { return {}; }
    // The car groups of the next events of the career season at that index (CareerGameMode.GetSeason,
    // CareerSeason.GetNextEventsCarGroups); none when there is no such season.
    virtual std::optional<std::vector<Cars::CarGroup>> SeasonNextEventsCarGroups(int seasonIndex) {
        (void)seasonIndex;
        return std::nullopt;
    }
    // EventsGameMode.GetNextEventLayout; none when no layout comes.
    virtual std::optional<EventLayoutStarts> NextEventLayout() { return std::nullopt; }
};

} // namespace Module::Core
