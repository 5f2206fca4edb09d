// The condition, repair, damage and wash rules of a catalogue car.

#include "cars/catalogue/BodyPart.h"
#include "cars/catalogue/Car.h"
#include "data/PlayerDB.h"
#include "data/records/CareerEventData.h"
#include "data/records/PlayerCarsData.h"
#include "data/records/PlayerGameData.h"
#include "data/records/PlayerInventoryData.h"
#include "data/records/PlayerProfileData.h"
#include "engine/math/MathFunctions.h"
#include "engine/math/Random.h"
#include "foundation/time/UTCTime.h"

#include <algorithm>
#include <limits>

namespace Module::Cars {

namespace {

// How far a part is from intact, as a share of the drop to the repair threshold (0 intact, 1 at 35 or below).
float WearShare(const BodyPartData& part) {
    // A value of 80 gives 20 / 65, about 0.31; a value of 10 would give 1.38 and is clamped to 1.
    return engine::math::Clamp01(static_cast<float>(100 - part.value) / 65.0f);
}

// The share of a quarter amount a part's wear asks for; the whole quarter for an index out of range.
int PartShare(const BodyPartData* part, int quarter) {
    if (part == nullptr) {
        return quarter;
    }
    // With a quarter of 750, a part at 74 has a wear share of 26 / 65 = 0.4 and is charged 300.
    return engine::math::RoundToInt(WearShare(*part) * static_cast<float>(quarter));
}

// 1 / (races left until the repair is due), for gameNum races between repairs: 0.2, 0.25, ... 1 with 5.
float DueShare(int gameNum, int counter) {
    // gameNum must not be 0, as the remainder would be undefined; callers rule that out. With 5
    // races, counter 3 leaves 2 and gives 0.5, while counter 5 wraps to 0 and gives 0.2.
    const float left = static_cast<float>(gameNum - counter % gameNum);
    return left <= 0.0f ? 1.0f : std::min(1.0f, 1.0f / left);
}

// Finishes the repair of every worn part that qualifies; once every part is intact the whole car counts as
// repaired (which also clears the timers of parts that were intact already).
template <typename Qualifies> void RepairPartsWhere(VehicleData& record, Qualifies qualifies) {
    std::size_t intact = 0;
    for (std::size_t part = 0; part < record.parts.size(); ++part) {
        const BodyPartData& state = record.parts[part];
        // Parts at 100, 60 and 40 of which only the second qualifies end with two intact out of
        // three, so the whole-car repair below does not run.
        if (state.value < 100 && qualifies(state)) {
            record.Repair(static_cast<int>(part));
            ++intact;
        } else if (state.value >= 100) {
            ++intact;
        }
    }
    if (intact == record.parts.size()) {
        record.Repair();
    }
}

} // namespace

// The pointer leads into the record's own vector and must not be kept across changes to it. Any
// index outside the vector, negative ones included, gives null.
const BodyPartData* Car::Part(int part) const {
    const std::vector<BodyPartData>& parts = Data().parts;
    return part >= 0 && part < static_cast<int>(parts.size()) ? &parts[part] : nullptr;
}

// Can be null, and each caller has its own answer to that: 5 races, a price of 3000, damage of
// 0.95, or no required dirt.
const CarSpecPriceParam* Car::RepairRow() const {
    return CarSpecs::RowForLevel(RepairPrices(), GetLevelIndex());
}

int Car::GetCondition() const {
    // A car that is not unlocked reads as fully intact, so its record is not consulted.
    return IsUnlocked() ? Data().GetCondition() : 100;
}

int Car::GetCondition(int part) const {
    return IsUnlocked() ? Data().GetCondition(part) : 100;
}

int Car::GetBodyPartsNum() const {
    return IsUnlocked() ? static_cast<int>(Data().parts.size()) : VehicleData::PartCount;
}

bool Car::HasLowPart() const {
    if (!IsUnlocked()) {
        return false;
    }
    const std::vector<BodyPartData>& parts = Data().parts;
    return std::any_of(parts.begin(), parts.end(),
                       [](const BodyPartData& part) { return part.value <= CONDITION_LOW; });
}

bool Car::IsLowCondition(int part) const {
    const BodyPartData* record = IsUnlocked() ? Part(part) : nullptr;
    return record != nullptr && record->value <= CONDITION_LOW;
}

bool Car::OfferRepair() const {
    // A car the player does not have has nothing to repair (its empty record would read as worn out).
    if (!IsUnlocked()) {
        return false;
    }
    const CarRepairState state = GetRepairState();
    if (state == CarRepairState::Required || state == CarRepairState::Repairing) {
        return false;
    }
    // Only these three parts can prompt an offer. A part whose timer is already set is passed
    // over, even if its condition is low.
    for (BodyPart part : {BodyPart::Engine, BodyPart::Tires, BodyPart::Drivetrain}) {
        const BodyPartData* record = Part(static_cast<int>(part));
        if (record != nullptr && record->value <= CONDITION_OFFER_REPAIR && record->repairEndTime <= 0) {
            return true;
        }
    }
    return false;
}

CarRepairState Car::GetRepairState() const {
    if (!IsUnlocked()) {
        return CarRepairState::None;
    }
    bool repairing = false;
    for (const BodyPartData& part : Data().parts) {
        const CarRepairState state = part.GetRepairState(CONDITION_REPAIR_REQUIRED);
        if (state == CarRepairState::Required) {
            // One part that needs repair outranks all others, so the loop can stop here; a running
            // repair is only noted, because a later part may still be Required.
            return CarRepairState::Required;
        }
        repairing = repairing || state == CarRepairState::Repairing;
    }
    if (repairing) {
        return CarRepairState::Repairing;
    }
    // Reached when no part is Required or Repairing. The record's end time then decides, and a
    // repair counts as complete from the very second it ends.
    const std::int64_t latest = GetRepairEndTime();
    if (latest > 0) {
        return UTCTime::Time() >= latest ? CarRepairState::Complete : CarRepairState::Repairing;
    }
    return CarRepairState::None;
}

CarRepairState Car::GetRepairState(int part) const {
    const BodyPartData* record = IsUnlocked() ? Part(part) : nullptr;
    return record != nullptr ? record->GetRepairState(CONDITION_REPAIR_REQUIRED) : CarRepairState::None;
}

bool Car::IsInRepairMode() const {
    return IsUnlocked() && Data().IsInRepairMode();
}

void Car::StartRepair(int part) {
    if (IsUnlocked()) {
        // The duration comes from the part's wear at this moment, so a nearly intact part gets a
        // short timer.
        Data().StartRepair(part, CalculateRepairPartDuration(part));
    }
}

void Car::Repair() {
    if (IsUnlocked()) {
        // Finishes each worn part that has a timer, whether or not its time is up. Worn parts
        // without a timer stay as they are, unless there are none left.
        RepairPartsWhere(Data(), [](const BodyPartData& part) { return part.repairEndTime > 0; });
    }
}

bool Car::FinishRepairIfComplete() {
    if (!IsUnlocked()) {
        return false;
    }
    RepairPartsWhere(Data(), [](const BodyPartData& part) {
        return part.GetRepairState(CONDITION_REPAIR_REQUIRED) == CarRepairState::Complete;
    });
    // Read again after the parts were finished, so the result reflects the new state. True also
    // covers a car with no repair under way; false means some part is still being repaired or
    // needs it.
    const CarRepairState state = GetRepairState();
    return state == CarRepairState::None || state == CarRepairState::Complete;
}

bool Car::CheckRepairEnd() const {
    return !IsUnlocked() || GetTotalRemainingRepairTime() <= 0;
}

std::int64_t Car::GetRepairEndTime() const {
    return IsUnlocked() ? Data().GetRepairEndTime() : 0;
}

std::int64_t Car::GetRepairEndTime(int part) const {
    // Reads the record directly; GetRemainingRepairTime checks that the car is unlocked before it
    // gets here.
    return Data().GetRepairEndTime(part);
}

std::int64_t Car::GetTotalRemainingRepairTime() const {
    return IsUnlocked() ? std::max<std::int64_t>(0, GetRepairDuration()) : 0;
}

std::int64_t Car::GetRemainingRepairTime(int part) const {
    return IsUnlocked() ? std::max<std::int64_t>(0, GetRepairDuration(part)) : 0;
}

std::int64_t Car::GetRepairDuration() const {
    // Negative once the end time has passed, and far below zero when no repair is set and the end
    // time is 0. The two "remaining" methods clamp this to 0.
    return GetRepairEndTime() - UTCTime::Time();
}

std::int64_t Car::GetRepairDuration(int part) const {
    return GetRepairEndTime(part) - UTCTime::Time();
}

std::int64_t Car::GetLastRepairTime() const {
    return IsUnlocked() ? Data().lastRepairTime : 0;
}

int Car::GetRepairRequiredGamesNum() const {
    const CarSpecPriceParam* row = IsUnlocked() ? RepairRow() : nullptr;
    return row != nullptr ? row->gameNum : 5;
}

int Car::CalculateRepairPartDuration(int part) const {
    std::int32_t full = REPAIR_MAX_DURATION;
    // Runs before the quarter is taken, so a duration changed for premium members carries through
    // to the part's share.
    PlayerDB::Inventory().SetPremiumMemberRepairDuration(full);
    const int quarter = engine::math::RoundToInt(static_cast<float>(full) * 0.25f);
    return PartShare(Part(part), quarter);
}

int Car::CalculateRepairPartPrice(int part) const {
    const CarSpecPriceParam* row = IsUnlocked() ? RepairRow() : nullptr;
    if (row == nullptr) {
        return 3000;
    }
    // A part costs at most a quarter of the row's price: with a price of 4000, a part at 74 costs
    // 0.4 * 1000 = 400. The fallback of 3000 above is returned whole, regardless of wear.
    const int quarter = engine::math::RoundToInt(static_cast<float>(row->price) * 0.25f);
    return PartShare(Part(part), quarter);
}

bool Car::IsRepairFree() const {
    if (!IsUnlocked() || PlayerDB::Cars().currentCareerCarId != id || PlayerDB::Games().completedSeasons > 0) {
        return false;
    }
    const std::vector<CareerEventData>* firstSeason = PlayerDB::Games().GetCareerSeasonData(0);
    // Free only while the first season holds fewer than four events; having no data for that
    // season counts as having none.
    return firstSeason == nullptr || firstSeason->size() < 4;
}

int Car::GetRepairSkipGold() const {
    return Specs().GetRepairSkipGold(GetUpgradeLevel());
}

std::int16_t Car::CalculateSkipPrice() const {
    const float remaining = static_cast<float>(GetTotalRemainingRepairTime());
    const float full = static_cast<float>(REPAIR_MAX_DURATION);
    // Equals remaining / full. With a quarter of the maximum left and a full skip price of 10, 2.5
    // is rounded up to 3.
    const float share = 1.0f - (full - remaining) / full;
    const int price = engine::math::CeilToInt(share * static_cast<float>(GetRepairSkipGold()));
    // Clamped before the cast, which could not hold a larger value. The lower bound makes a skip
    // cost 1 even when no time remains.
    return static_cast<std::int16_t>(std::clamp(price, 1, static_cast<int>(std::numeric_limits<std::int16_t>::max())));
}

float Car::CalculateDamageAmount() const {
    if (!IsUnlocked()) {
        return engine::Random::Shared().Range(0.7f, 1.0f);
    }
    const CarSpecPriceParam* row = RepairRow();
    // A level without a repair interval has no schedule to share the damage over.
    if (row == nullptr || row->gameNum <= 0) {
        return 0.95f;
    }
    const int counter = Data().repairCounter;
    // The equal case is tested first because DueShare would wrap it to the start of the next
    // interval: race 5 of 5 would give 0.2 in place of 1.
    return counter == row->gameNum ? 1.0f : DueShare(row->gameNum, counter);
}

float Car::CalculateRequiredDirt() const {
    if (!IsUnlocked()) {
        return engine::Random::Shared().Range(0.6f, 0.9f);
    }
    const CarSpecPriceParam* row = RepairRow();
    if (row == nullptr) {
        return 0.0f;
    }
    // Premium players get one more race per interval, so dirt builds up more slowly: at counter 0,
    // 5 races give 0.2 and 6 give about 0.17.
    const int gameNum = row->gameNum + (PlayerDB::User().IsPremium() ? 1 : 0);
    if (gameNum <= 0) {
        return 0.0f;
    }
    return std::max(0.0f, DueShare(gameNum, Data().repairCounter));
}

float Car::GetDirt() const {
    return IsUnlocked() ? static_cast<float>(Data().dirt) * 0.01f : 0.0f;
}

float Car::GetWetness() const {
    return IsUnlocked() ? static_cast<float>(Data().wetness) * 0.01f : 0.0f;
}

engine::Color Car::GetDirtColor() const {
    return IsUnlocked() ? Data().dirtColor : engine::Color::Clear();
}

int Car::CalculateWashPrice() const {
    if (!IsUnlocked() || Data().dirt == 0) {
        return 0;
    }
    const CarSpecPriceParam* row = RepairRow();
    const float full = row != nullptr ? static_cast<float>(row->price) * 0.2f : 0.0f;
    const float dirt = GetDirt();
    const float minimum = static_cast<float>(CAR_WASH_MIN_PRICE);
    // The price rises linearly from the minimum, then jumps to the full wash price above 0.7. If
    // the minimum were 100 and the full price 1000, dirt 0.5 would cost 550, 0.7 would cost 730
    // and 0.71 the full 1000.
    const float price = dirt > 0.7f ? full : minimum + std::min(dirt, 1.0f) * (full - minimum);
    return engine::math::CeilToInt(price);
}

void Car::WashCar() {
    if (IsUnlocked()) {
        Data().WashCar();
    }
}

} // namespace Module::Cars
