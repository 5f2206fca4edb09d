/*
 * Records the player's progress in career seasons, timed events, versus races and bonus games, and
 * the orders for cars unlocked for a single event. Career records are found by position, season
 * first and then event, while the other areas are keyed by event, car or order id. The save
 * methods create a record when it is missing and the queries fall back to a neutral answer. Event
 * progress belongs to the current layout: ResetEvents drops it and SetEventLayout starts the
 * highlights of the next one. Pending orders outlive that change and are checked against the
 * active layout when they complete.
 */
#include "data/records/PlayerGameData.h"

#include "data/PlayerDB.h"
#include "data/records/LuckyTimeSettings.h"
#include "data/records/PlayerCarsData.h"
#include "data/records/PlayerInventoryData.h"
#include "data/records/RecordIo.h"
#include "data/services/CarCatalogueServices.h"
#include "data/services/LocalizationServices.h"
#include "data/services/OnlineServices.h"
#include "data/services/ProgressionServices.h"
#include "foundation/utils/ArrayUtil.h"
#include "foundation/utils/DebugUtil.h"

#include <algorithm>
#include <array>

using Module::Cars::CarGroup;
using OstrelLib::Utils::ArrayUtil;

namespace {

// The slots an event layout highlights, in the order they are looked at.
constexpr std::array<EventSlotType, 7> HighlightedSlots{
    EventSlotType::Championship_1, EventSlotType::Championship_2, EventSlotType::DriftTournament, EventSlotType::Daily,
    EventSlotType::Rallycross_1,   EventSlotType::Rallycross_2,   EventSlotType::Endurance};

// The linear search keeps the lists free of duplicates, so completing or unlocking the same thing
// twice is harmless to them.
template <typename T> void AddOnce(std::vector<T>& list, const T& value) {
    if (!ArrayUtil::Contains(list, value)) {
        list.push_back(value);
    }
}

// Adds a claimed prize to what an event paid so far: to the premium amount when the prize is a premium one, else to
// the plain amount.
void AddPrize(Currency& paid, FundType type, const Currency& prize) {
    // A prize adds to one amount only. With 100 plain paid, a prize of 50 plain gives 150; a prize
    // with 5 premium raises the premium amount by 5 and ignores its plain value. The debts carry
    // over.
    paid = prize.premiumValue <= 0
               ? Currency(type, paid.value + prize.value, paid.premiumValue, paid.debt, paid.pdebt)
               : Currency(type, paid.value, paid.premiumValue + prize.premiumValue, paid.debt, paid.pdebt);
}

} // namespace

bool PlayerGameData::IsBonusGameCompleted(std::int32_t carId) const {
    return ArrayUtil::Contains(completedBonusGames, carId);
}

void PlayerGameData::CompleteBonusGame(std::int32_t carId) {
    AddOnce(completedBonusGames, carId);
}

// Counts highlighted races, not cars: two cars with 2 and 1 highlighted races give 3.
int PlayerGameData::GetHighlightedBonusGameCount() const {
    int count = 0;
    for (const auto& [carId, game] : bonusGames) {
        count += static_cast<int>(game.highlightGames.size());
    }
    return count;
}

void PlayerGameData::SaveBonusGame(std::int32_t bonusCarId, int raceIndex, std::uint8_t stars, int raceCount) {
    BonusGameData* game = bonusGames.Find(bonusCarId);
    if (game == nullptr) {
        BonusGameData& added = bonusGames[bonusCarId];
        added.stars = {stars};
        added.highlightGames = {raceIndex};
        return;
    }
    const int played = game->RaceInd();
    if (played < raceIndex) {
        AddOnce(game->highlightGames, raceIndex);
    }
    if (raceIndex >= played) {
        game->stars.push_back(stars);
    } else if (raceIndex >= 0) {
        // A replay keeps the better result: 2 stored stars become 3 after a 3-star run and stay 2
        // after a 1-star run. The index relies on RaceInd() not exceeding the number of stored
        // stars.
        game->stars[raceIndex] = std::max<std::int32_t>(game->stars[raceIndex], stars);
    }
    if (game->RaceInd() >= raceCount) {
        CompleteBonusGame(bonusCarId);
    }
}

bool PlayerGameData::CanPlayBonusGameFree() const {
    // Clamped so that a surplus of completed seasons cannot cancel spins: with 10 seasons, 12
    // completed and 2 spins left, the unclamped sum would be 0 and allow a free game.
    const int seasonsLeft = std::max(0, ProgressionServices::Current().GetCareerSeasonsNum() - completedSeasons);
    return LuckyTimeSettings::GetSpinsLeft() + seasonsLeft <= 0;
}

void PlayerGameData::SetLuckyTimeRewards(const std::vector<JackpotReward>& rewards) {
    // Appends to the rewards already waiting instead of replacing them.
    seasonJackpotRewards.insert(seasonJackpotRewards.end(), rewards.begin(), rewards.end());
}

// Null also for a season whose slot exists but holds no events. The pointer leads into
// careerGames, so do not keep it across a call that may add seasons.
const std::vector<CareerEventData>* PlayerGameData::GetCareerSeasonData(int seasonInd) const {
    return HasSeasonRecords(seasonInd) ? &careerGames[seasonInd] : nullptr;
}

// The pointer leads into the season's vector; adding an event to that season can invalidate it.
CareerEventData* PlayerGameData::GetCareerEventData(int seasonInd, int eventInd) {
    if (!HasSeasonRecords(seasonInd) || !ArrayUtil::InBounds(careerGames[seasonInd], eventInd)) {
        return nullptr;
    }
    return &careerGames[seasonInd][eventInd];
}

bool PlayerGameData::HasSeasonRecords(int seasonInd) const {
    return ArrayUtil::InBounds(careerGames, seasonInd) && !careerGames[seasonInd].empty();
}

// Makes room for the season when needed, which can leave empty seasons before it: with 2 seasons
// stored, index 4 grows the list to 5 and slots 2 to 4 are empty. HasSeasonRecords treats such
// slots as having no records.
std::vector<CareerEventData>* PlayerGameData::SeasonRecords(int seasonInd) {
    if (seasonInd < 0) {
        return nullptr;
    }
    if (seasonInd >= static_cast<int>(careerGames.size())) {
        careerGames.resize(seasonInd + 1);
    }
    return &careerGames[seasonInd];
}

void PlayerGameData::AddCareerEventData(const ICareerSeason& season, int eventInd) {
    const ICareerEvent* ev = season.GetEvent(eventInd);
    if (ev == nullptr) {
        return;
    }
    if (std::vector<CareerEventData>* records = SeasonRecords(ev->LayoutIndex())) {
        // The record goes to the end of the season, and later lookups use its position as the
        // event index, so events must be added in their order.
        records->push_back(CareerEventData::Create(*ev));
    }
}

// Stores the car and the win or loss on the event's record, and the race result only when asked to
// save. An event index outside a season that already has records is logged and changes nothing.
void PlayerGameData::SaveCareerGame(const ICareerSeason& season, int eventInd, int raceInd, std::int32_t carId,
                                    std::int32_t rank, std::int32_t score, ScoreType scoreType, bool win, bool save) {
    const int seasonInd = season.GetIndex();
    const CareerRaceData race{score, rank, static_cast<std::uint8_t>(scoreType)};
    CareerEventData* record = nullptr;
    if (HasSeasonRecords(seasonInd)) {
        record = GetCareerEventData(seasonInd, eventInd);
        if (record == nullptr) {
            OstrelLib::Utils::DebugUtil::Log("event yok");
            return;
        }
    } else if (std::vector<CareerEventData>* records = SeasonRecords(seasonInd)) {
        record = &records->emplace_back();
    } else {
        return;
    }
    record->carId = carId;
    (win ? record->wins : record->losts) += 1;
    // The car and the win or loss count are already updated here; without save only the race
    // details are left out.
    if (!save) {
        return;
    }
    // A replayed race overwrites its entry. A race index past the end is appended at the next free
    // place: with 1 race stored, index 3 lands at index 1.
    if (ArrayUtil::InBounds(record->races, raceInd)) {
        record->races[raceInd] = race;
    } else {
        record->races.push_back(race);
    }
}

// Adds to completedSeasons when at least as many records are marked completed as the season has
// events. It does not remember which seasons it has counted, so call it once per finished season.
void PlayerGameData::CheckCareerSeasonComplete(const ICareerSeason& season) {
    const std::vector<CareerEventData>* records = GetCareerSeasonData(season.GetIndex());
    if (records == nullptr) {
        return;
    }
    const auto completed =
        std::count_if(records->begin(), records->end(), [](const CareerEventData& record) { return record.completed; });
    if (completed >= season.GetEventsNum()) {
        completedSeasons += 1;
    }
}

void PlayerGameData::ClaimCareerRewards(int seasonInd, int eventInd, const Currency& currency) {
    if (CareerEventData* record = GetCareerEventData(seasonInd, eventInd)) {
        record->rewards.push_back(currency);
    }
}

EventData& PlayerGameData::AddEventData(const IEvent& event) {
    // Indexing keeps an existing record, so adding an event again does not wipe its scores.
    return eventData[event.Id()];
}

bool PlayerGameData::IsPlayedEvent(std::int32_t eventId) const {
    const EventData* record = GetEventData(eventId);
    // A record alone does not mean the event was played, since AddEventData can create one before
    // a car is chosen.
    return record != nullptr && record->carId > 0;
}

std::int32_t PlayerGameData::GetSelectedCarForEvent(std::int32_t eventId) const {
    const EventData* record = GetEventData(eventId);
    // -1 means there is no record at all; otherwise the stored car id is returned as it is.
    return record != nullptr ? record->carId : -1;
}

int PlayerGameData::GetLatestRaceIndexOfEvent(std::int32_t eventId) const {
    const EventData* record = GetEventData(eventId);
    return record != nullptr ? record->RaceInd() : -1;
}

std::int32_t PlayerGameData::GetEventRaceScore(std::int32_t eventId, int raceIndex) const {
    const EventData* record = GetEventData(eventId);
    return record != nullptr ? record->GetScore(raceIndex) : 0;
}

void PlayerGameData::SaveEvent(std::int32_t eventId, int raceIndex, std::int32_t carId, std::int32_t score,
                               ScoreType scoreType) {
    // A zero score counts only in drift. For other score types it returns before the car is
    // stored, so a first result of 0 does not make the event count as played.
    if (score == 0 && scoreType != ScoreType::Drift) {
        return;
    }
    if (EventData* record = GetEventData(eventId)) {
        record->carId = carId;
        record->SetScore(raceIndex, score, scoreType);
        return;
    }
    EventData& added = eventData[eventId];
    added.carId = carId;
    added.scores = {score};
}

void PlayerGameData::ClaimEventReward(std::int32_t eventId, const Currency& currency) {
    EventData* record = GetEventData(eventId);
    if (record == nullptr) {
        return;
    }
    // The prize's type picks the running total; types other than cash and gold leave the record
    // unchanged.
    if (currency.type == FundType::Cash) {
        AddPrize(record->cash, FundType::Cash, currency);
    } else if (currency.type == FundType::Gold) {
        AddPrize(record->gold, FundType::Gold, currency);
    }
}

bool PlayerGameData::IsEventWinner(std::int32_t eventId) const {
    const EventData* record = GetEventData(eventId);
    // Every stored score must be 1 or lower: 1, 1 wins and 1, 2 does not. The empty check is
    // needed because all_of would otherwise make an event without scores a win.
    return record != nullptr && !record->scores.empty() &&
           std::all_of(record->scores.begin(), record->scores.end(), [](std::int32_t score) { return score <= 1; });
}

void PlayerGameData::LeaveEvent(std::int32_t eventId) {
    if (EventData* record = GetEventData(eventId)) {
        // The record is cleared in place and its entry stays in eventData.
        record->Clear();
    }
}

// Drops what belongs to the current layout, including the car offers kept in the inventory. With
// the layout id at 0, HighlightEventLayout reports the next layout with another id as new.
void PlayerGameData::ResetEvents() {
    currentEventLayoutId = 0;
    highlightNewEvents.clear();
    unlockedCarsForEvent.clear();
    eventData.clear();
    PlayerDB::Inventory().RemoveCarOffers();
}

void PlayerGameData::SetEventLayout(const IEventLayout& layout) {
    currentEventLayoutId = layout.Id();
    highlightNewEvents.clear();
    for (EventSlotType slot : HighlightedSlots) {
        // A slot without an active event gets no entry, so a layout with none of these events
        // leaves the highlights empty.
        if (const IEvent* event = layout.GetActiveEventForGameSlot(slot)) {
            highlightNewEvents[slot] = event->Id();
        }
    }
}

bool PlayerGameData::HighlightEventLayout(const IEventLayout& layout) const {
    return layout.Id() != currentEventLayoutId || !highlightNewEvents.empty();
}

void PlayerGameData::UnlockCarForEvent(std::int32_t eventId, std::int32_t carId) {
    AddOnce(unlockedCarsForEvent[eventId], carId);
}

bool PlayerGameData::IsCarUnlockedForEvent(std::int32_t eventId, std::int32_t carId) const {
    // Find avoids creating an empty list for an event that is only being asked about.
    const std::vector<std::int32_t>* cars = unlockedCarsForEvent.Find(eventId);
    return cars != nullptr && ArrayUtil::Contains(*cars, carId);
}

void PlayerGameData::UnlockGroupVsRaces(const std::vector<CarGroup>& groups) {
    for (CarGroup group : groups) {
        UnlockGroupVsRaces(group);
    }
}

int PlayerGameData::GetVSRaceInd(std::int32_t carId) const {
    const std::int32_t* races = vsRaces.Find(carId);
    // A stored count is ignored once the car is no longer owned, and the answer is then 0.
    return races != nullptr && PlayerDB::Cars().cars.contains(carId) ? *races : 0;
}

void PlayerGameData::SaveVSGame(const IVSGame& game) {
    const std::int32_t carId = game.CarId();
    if (IsVSGameComplete(carId)) {
        return;
    }
    // A missing count starts at 0, so in a game of 3 races the third save reaches 3 and completes
    // it. Later saves stop at the check above.
    if (++vsRaces[carId] >= game.GetRacesNum()) {
        CompleteVSGame(carId);
    }
}

void PlayerGameData::CompleteVSGame(std::int32_t carId) {
    AddOnce(completedVSGames, carId);
}

bool PlayerGameData::IsVSGameComplete(std::int32_t carId) const {
    return ArrayUtil::Contains(completedVSGames, carId);
}

void PlayerGameData::ClearCompletedVSData(std::int32_t carId) {
    if (IsVSGameComplete(carId)) {
        // Only the race count goes. The car stays in completedVSGames, so SaveVSGame will not
        // start counting for it again.
        vsRaces.erase(carId);
    }
}

void PlayerGameData::AddPendingTryCarOrder(const std::string& orderId, std::int32_t layoutId, std::int32_t eventId,
                                           std::int32_t carId) {
    // The first record of an order id stands; a repeated one does not change its layout, event or
    // car.
    if (!orderId.empty() && !pendingTryCarOrders.contains(orderId)) {
        pendingTryCarOrders[orderId] = PendingTryCar{layoutId, eventId, carId};
    }
}

bool PlayerGameData::IsPendingTryCarOrder(std::int32_t carId) const {
    std::string orderId;
    // The id check comes first because an order can be stored with a car id of 0, which must not
    // match here.
    return carId > 0 && IsPendingTryCarOrder(carId, orderId);
}

bool PlayerGameData::IsPendingTryCarOrder(const std::string& orderId) const {
    return !orderId.empty() && pendingTryCarOrders.contains(orderId);
}

bool PlayerGameData::IsPendingTryCarOrder(std::int32_t carId, std::string& orderId) const {
    const auto order = std::find_if(pendingTryCarOrders.begin(), pendingTryCarOrders.end(),
                                    [carId](const auto& entry) { return entry.second.carId == carId; });
    // The output is written either way: the first matching order's id, or empty when there is
    // none, so an old value in it does not survive.
    orderId = order != pendingTryCarOrders.end() ? order->first : std::string();
    return order != pendingTryCarOrders.end();
}

void PlayerGameData::RemovePendingTryCarOrder(const std::string& orderId) {
    pendingTryCarOrders.erase(orderId);
}

// Settles a stored order. Failure just removes it; success unlocks the car if the order's event is
// still running, and otherwise sends the expired message. Unknown or empty order ids do nothing,
// so a second completion of the same order has no effect.
void PlayerGameData::CompletePendingTryCarOrder(const std::string& orderId, bool success) {
    const PendingTryCar* stored = orderId.empty() ? nullptr : pendingTryCarOrders.Find(orderId);
    if (stored == nullptr) {
        return;
    }
    // Copied so that the steps below do not depend on the map entry staying where it is.
    const PendingTryCar order = *stored;
    if (success) {
        bool isNew = false;
        const IEventLayout* layout = ProgressionServices::Current().GetActiveEventLayout(isNew);
        // Without an active layout the order cannot be judged, so it stays pending for a later
        // call.
        if (layout == nullptr) {
            return;
        }
        // Both the layout and the event must match: an order made under layout 7 expires once
        // layout 8 is active, even if the event id exists there too.
        if (layout->Id() != order.layoutId || !layout->IsActiveBonusEvent(order.eventId)) {
            OnlineServices::Current().SendTryCarOrderExpiredMessage();
        } else if (order.carId > 0) {
            UnlockCarForEvent(order.eventId, order.carId);
            const std::string product = LocalizationServices::Current().Localize("BONUS CAR") + ": " +
                                        CarCatalogueServices::Current().GetModelName(order.carId);
            OnlineServices::Current().SendPurchaseVerifiedMessage(product, "");
        }
    }
    // Reached after an unlock, an expiry, a failure, or an order without a car id, which is
    // dropped with no unlock or message.
    RemovePendingTryCarOrder(orderId);
}

void to_json(engine::Json& json, const PlayerGameData& record) {
    RecordIo::Write(json, record);
}

void from_json(const engine::Json& json, PlayerGameData& record) {
    RecordIo::Read(json, record);
}
