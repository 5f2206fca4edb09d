/*
 * Lets the race core reach avatars, countries, rival names, rewards, career seasons, event layouts
 * and versus series without knowing the mode classes. Most methods forward one call and turn the
 * result into plain strings, lists or optionals. A missing mode, season, layout or country becomes
 * an empty or null answer, not an error. No state is kept here, so each answer reflects the modes
 * and the reward queue at the time of the call.
 */
#include "modes/ModeRaceServices.h"

#include "cars/catalogue/Car.h"
#include "data/settings/DefaultSettings.h"
#include "modes/career/CareerGameMode.h"
#include "modes/career/CareerSeason.h"
#include "modes/events/EventLayout.h"
#include "modes/events/EventsGameMode.h"
#include "modes/extra/Avatars.h"
#include "modes/extra/Countries.h"
#include "modes/extra/UName.h"
#include "modes/rewards/CurrencyReward.h"
#include "modes/rewards/Rewards.h"
#include "modes/versus/VSGameMode.h"

namespace Module::Core {

namespace {

// An absent currency becomes a null reward, which is how CreatePrizeBox passes on a part the box
// does not have.
std::shared_ptr<Reward> RewardOf(const std::optional<Currency>& currency, const std::string& location) {
    return currency ? CurrencyReward::Create(*currency, location) : nullptr;
}

} // namespace

std::string ModeRaceServices::AvatarSpriteForLevel(int level) {
    return Extra::Avatars::GetSpriteByLevel(level);
}

std::string ModeRaceServices::RandomCountryFlag() {
    const std::shared_ptr<Extra::Country> country = Extra::Countries::GetRandomCountry();
    return country ? country->spriteName : std::string();
}

Opponent ModeRaceServices::GenerateOpponent() {
    return UName::GetOne();
}

std::string ModeRaceServices::DefaultCountryFlag() {
    const std::shared_ptr<Extra::Country> country = Extra::Countries::GetCountry(DefaultSettings::DefaultCountryCode);
    return country ? country->spriteName : std::string();
}

bool ModeRaceServices::RewardsExist() {
    return Rewards::Exists();
}

void ModeRaceServices::ClaimRewardsInBackground() {
    Rewards::ClaimInBackground();
}

bool ModeRaceServices::RewardQueued(FundType type, const std::vector<std::string>& locations) {
    return Rewards::Current().Contains(type, locations);
}

void ModeRaceServices::CreatePrizeBox(const std::optional<Currency>& credits, const std::optional<Currency>& gold,
                                      const std::optional<Currency>& cash, const std::string& location) {
    // The order credits, gold, cash matters: all three arguments have the same type, so a swap
    // would still compile. With gold alone set, the call passes null, a reward, null.
    Rewards::CreatePrizeBox(RewardOf(credits, location), RewardOf(gold, location), RewardOf(cash, location));
}

void ModeRaceServices::CreateDoubleGiftBox(const std::vector<Currency>& currencies, const std::string& location,
                                           std::int32_t carId) {
    Rewards::CreateDoubleGiftBox(currencies, location, carId, nullptr);
}

std::optional<std::vector<Cars::CarGroup>> ModeRaceServices::SeasonNextEventsCarGroups(int seasonIndex) {
    const CareerGameMode* career = CareerGameMode::GetInstance();
    const CareerSeason* season = career ? career->GetSeason(seasonIndex) : nullptr;
    if (season == nullptr) {
        // No value means there is no career or no such season, which differs from a season with an
        // empty list.
        return std::nullopt;
    }
    // Starts as an existing empty list, so if the season leaves it untouched the caller gets an
    // empty list and not the missing-season answer.
    std::optional<std::vector<Cars::CarGroup>> groups = std::vector<Cars::CarGroup>{};
    season->GetNextEventsCarGroups(groups);
    return groups;
}

std::vector<Cars::CarGroup> ModeRaceServices::ActiveEventLayoutCarGroups() {
    const EventsGameMode* mode = EventsGameMode::GetInstance();
    EventLayout* layout = mode ? mode->GetActiveEventLayout() : nullptr;
    return layout ? layout->GetCarGroups() : std::vector<Cars::CarGroup>{};
}

std::optional<EventLayoutStarts> ModeRaceServices::NextEventLayout() {
    const EventsGameMode* mode = EventsGameMode::GetInstance();
    const EventLayout* layout = mode ? mode->GetNextEventLayout() : nullptr;
    if (layout == nullptr) {
        return std::nullopt;
    }
    // Copies a slot's events in their order into plain start records, so the caller holds no
    // pointers into the layout.
    auto starts = [](const EventGameSlot& slot) {
        std::vector<EventStart> events;
        for (const Event& ev : slot.events) {
            events.push_back({ev.StartDate(), ev.Title(), ev.IsCompleted()});
        }
        return events;
    };
    // The fields are filled by position, so this order must match the declaration of
    // EventLayoutStarts. Each slot yields the same type of list, and two swapped slots would go
    // unnoticed by the compiler.
    return EventLayoutStarts{layout->StartDate(),           starts(layout->rallycross),
                             starts(layout->endurance),     starts(layout->championship1),
                             starts(layout->championship2), starts(layout->driftTournament),
                             starts(layout->daily)};
}

const IVSGame* ModeRaceServices::GetVSGame(const Cars::Car& car) {
    const VSGameMode* mode = VSGameMode::GetInstance();
    return mode ? mode->GetVSGame(car.id) : nullptr;
}

} // namespace Module::Core
