/*
 * Answers one catalogue car's questions about sale, ownership, game modes, upgrades and ratings,
 * and writes the resulting changes to the player's saved record. Read must fill the fields first,
 * because id is the key into the player data, the store and the game modes, while group selects
 * the spec and upgrade tables shared by cars of that group. The saved state is reached through
 * Data(), with IsUnlocked() as the gate before its values are used. Ratings run from the saved
 * stage, through the group's stage totals, into CalculateSpec. Mode standing and the stage total
 * are kept after the first question.
 */
#include "cars/catalogue/Car.h"

#include "cars/catalogue/CarDB.h"
#include "cars/catalogue/CarSettings.h"
#include "cars/catalogue/ContentRead.h"
#include "cars/services/CarModeServices.h"
#include "cars/services/CarOnlineServices.h"
#include "cars/services/CarStoreServices.h"
#include "data/PlayerDB.h"
#include "data/records/PlayerCarsData.h"
#include "data/records/PlayerGameData.h"
#include "data/records/PlayerInventoryData.h"
#include "data/records/PlayerMiscData.h"
#include "engine/core/Json.h"
#include "engine/math/MathFunctions.h"
#include "engine/math/Random.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace Module::Cars {

namespace {

constexpr std::array<std::string_view, 5> FundTypeNames{"Cash", "Gold", "Credits", "Bundle", "Fuel"};
// The array size follows CarGroupCount. Raising that count without adding a name still compiles
// and leaves an empty name at the end.
constexpr std::array<std::string_view, CarGroupCount> CarGroupNames{"CLASSIC", "GRC",   "LEGEND",
                                                                    "GROUP_B", "BONUS", "RX"};

} // namespace

// Each field passes its own current value as the fallback, so reading into a car that was already
// filled keeps the earlier values for missing keys, not the defaults from the class.
void Car::Read(const engine::Json& json) {
    id = engine::JsonValue(json, "id", id);
    saleType = ContentRead::Enum(json, "saleType", saleType, CarSaleTypeNames);
    dailyReward = engine::JsonValue(json, "dailyReward", dailyReward);
    price = engine::JsonValue(json, "price", price);
    priceType = ContentRead::Enum(json, "priceType", priceType, FundTypeNames);
    testSku = engine::JsonValue(json, "testSku", testSku);
    group = ContentRead::Enum(json, "group", group, CarGroupNames);
    offerSpriteName = engine::JsonValue(json, "offerSpriteName", offerSpriteName);
    thumbnail = engine::JsonValue(json, "thumbnail", thumbnail);
    driveMode = ContentRead::Enum(json, "driveMode", driveMode, DriveWheelsNames);
    model = engine::JsonValue(json, "model", model);
    analyticsName = engine::JsonValue(json, "analyticsName", analyticsName);
    engineSoundTemplate = engine::JsonValue(json, "engineSoundTemplate", engineSoundTemplate);
    carTemplate = engine::JsonValue(json, "carTemplate", carTemplate);
    ghost = engine::JsonValue(json, "ghost", ghost);
    thumbSize = engine::JsonValue(json, "thumbSize", thumbSize);
    bonusThumbSize = engine::JsonValue(json, "bonusThumbSize", bonusThumbSize);
    bigSprite = engine::JsonValue(json, "bigSprite", bigSprite);
    vsSpriteSize = engine::JsonValue(json, "vsSpriteSize", vsSpriteSize);
    vsSpriteRot = engine::JsonValue(json, "vsSpriteRot", vsSpriteRot);
    liveries = engine::JsonValue(json, "liveries", liveries);
    poster = engine::JsonValue(json, "poster", poster);
    bonusSpins = engine::JsonValue(json, "bonusSpins", bonusSpins);
    rallyCamPos = ContentRead::Vector(json, "rallyCamPos", rallyCamPos);
    driftCamPos = ContentRead::Vector(json, "driftCamPos", driftCamPos);
    fpsCamPos = ContentRead::Vector(json, "fpsCamPos", fpsCamPos);
    garageSuspension = engine::JsonValue(json, "garageSuspension", garageSuspension);
    totalCash = engine::JsonValue(json, "totalCash", totalCash);
    totalGold = engine::JsonValue(json, "totalGold", totalGold);
    totalCredits = engine::JsonValue(json, "totalCredits", totalCredits);
}

// Identity, sale and ownership.

bool Car::CanPurchase() const {
    return PlayerDB::Inventory().HasCurrency(*this);
}

engine::Color Car::PriceColor() const {
    switch (priceType) {
    case FundType::Cash:
        return {0.0f, 1.0f, 1.0f, 1.0f};
    case FundType::Gold:
        return {1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};
    default:
        return engine::Color::White();
    }
}

// A price of 0 or less rules the sale out whatever the sale type. Premium and try-once cars pass
// only while tutorialVsPlay is false and the player has no purchased car of the same group.
bool Car::IsForSaleWithIngameCurrency() const {
    if (price <= 0) {
        return false;
    }
    if (IsIngameSale()) {
        return true;
    }
    return !PlayerDB::Misc().tutorialVsPlay && !PlayerDB::Cars().HasPurchasedCar(group);
}

// Try-once cars are looked up in the player data like in-game ones; only premium cars ask the
// store.
bool Car::IsPurchased() const {
    if (!IsPremium()) {
        return PlayerDB::Cars().IsCarPurchased(id);
    }
    // A premium car counts as bought through either variant of its product or through a bundle,
    // and the later queries run only if the earlier ones fail.
    CarStoreServices& store = CarStoreServices::Current();
    return store.IsCarProductPurchased(id, false) || store.IsCarProductPurchased(id, true) ||
           store.IsCarBundlePurchased(id);
}

// CanPurchase is not consulted here, so checking it is up to the caller. The purchase is recorded
// before Unlock runs, and Unlock also copes with a car the player had already unlocked by other
// means.
void Car::Purchase(int liveryId) {
    PlayerDB::Inventory().SpendCurrency(*this, "car_purchase", true, true);
    PlayerDB::Cars().SetCarPurchased(*this);
    Unlock(liveryId);
}

void Car::Unlock(int liveryId) {
    // An unlocked car keeps its liveries and upgrades; only the amount spent is set, to the full
    // catalogue price.
    if (IsUnlocked()) {
        Data().spent = ::Currency(priceType, price);
        return;
    }
    // Livery 1 stands in when the caller passes 0 or the car lists no liveries: 0 becomes 1, while
    // 3 stays 3 if the list is not empty. The id is then narrowed to eight bits, so it has to fit
    // in 0 to 255.
    const int livery = liveryId == 0 || liveries.empty() ? 1 : liveryId;
    PlayerDB::Cars().Unlock(*this, static_cast<std::uint8_t>(livery));
}

void Car::UnlockFree() {
    PlayerDB::Cars().UnlockFree(id, 1);
}

void Car::AddUnlockGaragePts() {
    PlayerDB::Cars().AddGaragePts(UNLOCK_XP);
    CarOnlineServices::Current().LogCarUnlock(analyticsName);
}

// The order of the tests matters: an unbought versus car is judged by its versus races alone, so
// its bonus races or daily-reward flag are never looked at. The same holds for a bonus car and the
// flag.
bool Car::IsOwned() const {
    if (!IsUnlocked()) {
        return false;
    }
    if (IsPurchased()) {
        return true;
    }
    if (IsVSCar()) {
        return AreVsRacesComplete();
    }
    if (IsBonusCar()) {
        return AreBonusRacesComplete();
    }
    return dailyReward;
}

// Hands out a mutable reference even from a const car, so writing through it changes the player's
// record and not the catalogue entry.
VehicleData& Car::Data() const {
    return PlayerDB::Cars().GetVehicleData(id);
}

// Only the poster list depends on what the player has collected. The versus and bonus flags and
// the stage total derive from id and group, so they survive a change of player data.
void Car::ResetCache() {
    uncollectedPosterParts.clear();
}

// Versus, bonus and events.

bool Car::IsVSCar() const {
    // This tests whether an answer is stored, not whether it is true, so a stored false is not
    // asked again. The game modes must therefore be ready before the first call.
    if (!isVSCar) {
        isVSCar = CarModeServices::Current().HasVSGame(id);
    }
    return *isVSCar;
}

int Car::GetVSIndex() const {
    return IsVSCar() ? CarModeServices::Current().GetVSGameIndex(id) : -1;
}

bool Car::AreVsRacesComplete() const {
    return IsUnlocked() && IsVSCar() && CarModeServices::Current().IsVSGameCompleted(id);
}

bool Car::IsCarGroupUnlocked() const {
    if (!IsVSCar()) {
        return false;
    }
    return IsPurchased() || PlayerDB::Games().IsCarGroupUnlocked(group);
}

bool Car::IsBonusCar() const {
    if (!isBonusCar) {
        isBonusCar = CarModeServices::Current().HasBonusGame(id);
    }
    return *isBonusCar;
}

// Unlike AreVsRacesComplete, this does not require the car to be unlocked; IsOwned checks that
// before calling it.
bool Car::AreBonusRacesComplete() const {
    return IsBonusCar() && CarModeServices::Current().IsBonusGameCompleted(id);
}

// A car with neither versus nor bonus races counts as finished as soon as it is unlocked. Bonus
// races are tested first here, whereas IsOwned starts with the versus ones.
bool Car::AreRacesFinished() const {
    if (!IsUnlocked()) {
        return false;
    }
    if (IsBonusCar()) {
        return CarModeServices::Current().IsBonusGameCompleted(id);
    }
    if (IsVSCar()) {
        return CarModeServices::Current().IsVSGameCompleted(id);
    }
    return true;
}

bool Car::IsActiveForEvents(int playerLevel) const {
    return CarModeServices::Current().GetActiveForEvents(group, playerLevel);
}

JackpotData& Car::Jackpotdata() const {
    if (IsUnlocked() && IsVSCar()) {
        return PlayerDB::Cars().GetJackpotData(id);
    }
    emptyJackpot = JackpotData();
    return emptyJackpot;
}

LuckyTimeData& Car::LuckyTime() const {
    if (IsUnlocked() && !IsPremium()) {
        return PlayerDB::Cars().GetLuckyTimeData(id);
    }
    emptyLuckyTime = LuckyTimeData();
    return emptyLuckyTime;
}

std::int32_t Car::GetRemainingRaceCredits() const {
    return IsUnlocked() ? Data().GetRemainingRaceCredits() : 0;
}

// Zero and negative amounts are ignored, so this can't take credits away. Nothing is saved to
// storage here.
void Car::ClaimRaceCredits(std::int32_t credits) {
    if (credits > 0 && IsUnlocked()) {
        Data().raceCr += credits;
    }
}

std::int16_t Car::GetTurboFill() const {
    return IsUnlocked() ? Data().turboFill : 0;
}

// Upgrades, ratings and engine parameters.

const CarSpecs& Car::Specs() const {
    return CarDB::GetSpecs(group);
}

int Car::GetUpgradeStage() const {
    return IsUnlocked() ? Data().upgradedNum : 0;
}

int Car::GetUpgradeLevel() const {
    return CarSettings::Instance().GetCarLevel(GetUpgradeStage());
}

int Car::GetLevelIndex() const {
    return std::clamp(GetUpgradeLevel(), 0, Upgrades::MAX_LEVEL);
}

int Car::GetTotalUpgradesNum() const {
    // A negative value marks the total as not computed yet. It is then kept for good, so group
    // must be set before the first call.
    if (_totalUpgrades < 0) {
        _totalUpgrades = CarSettings::Instance().GetTotalUpgradesNum(group);
    }
    return _totalUpgrades;
}

// Uses at least rather than equal, so a saved stage above the group's current total still counts
// as full.
bool Car::IsFullUpgraded() const {
    return IsUnlocked() && Data().upgradedNum >= GetTotalUpgradesNum();
}

// Advances the saved stage without charging for it; the caller handles the price.
void Car::Upgrade() {
    // A car at its full stage would otherwise earn the points of its last level again on every call.
    if (!IsUnlocked() || IsFullUpgraded()) {
        return;
    }
    VehicleData& record = Data();
    // The addition is done in int, so a stage of 255 gives 256 and does not wrap before the cap
    // applies. The group's total must fit in eight bits for the cast to keep it.
    record.upgradedNum = static_cast<std::uint8_t>(std::min(record.upgradedNum + 1, GetTotalUpgradesNum()));
    // Points come only when the new stage completes a whole level. If SPEC_NUM were 4, stages 4
    // and 8 would each add 60 points and stage 5 none.
    if (record.upgradedNum > 0 && record.upgradedNum % Upgrades::SPEC_NUM == 0) {
        PlayerDB::Cars().AddGaragePts(UPGRADE_LEVEL_XP);
    }
}

const std::vector<int>* Car::UpgradeRowPrices() const {
    const std::vector<CarSpecPriceParam>& rows = UpgradePrices();
    const int level = GetLevelIndex();
    // The level is already clamped to 0 or more, so only the upper end needs a check. The pointer
    // refers into the group's table and is not owned by the caller.
    return level < static_cast<int>(rows.size()) ? &rows[level].specPrices : nullptr;
}

int Car::GetUpgradePrice(int specIndex) const {
    const std::vector<int>* prices = UpgradeRowPrices();
    if (prices == nullptr || specIndex < 0 || specIndex >= static_cast<int>(prices->size())) {
        return 0;
    }
    return (*prices)[specIndex];
}

int Car::GetUpgradeTotalPrice(int specIndex) const {
    const std::vector<int>* prices = UpgradeRowPrices();
    if (prices == nullptr || specIndex < 0 || specIndex >= static_cast<int>(prices->size())) {
        return 0;
    }
    // Sums the given spec and those after it in the row. With prices 100, 200, 300 and 400, index
    // 1 gives 900.
    return std::accumulate(prices->begin() + specIndex, prices->end(), 0);
}

std::pair<int, int> Car::UpgradedSpecs() const {
    std::pair<int, int> counts;
    CarSettings::Instance().CalculateUpgradedSpecs(GetUpgradeStage(), group, counts.first, counts.second);
    return counts;
}

int Car::GetPerformanceUpgradeStage() const {
    return UpgradedSpecs().first;
}

int Car::GetTurboUpgradeStage() const {
    return UpgradedSpecs().second;
}

int Car::GetPR() const {
    return CalculateSpec(PR(), GetUpgradeStage(), GetTotalUpgradesNum());
}

// Stage and total both count performance upgrades only, so this bar can be full before the car is.
int Car::GetPerformanceSpec() const {
    return CalculateSpec(performance(), GetPerformanceUpgradeStage(),
                         CarSettings::Instance().GetPerformanceUpgradesNum(group));
}

int Car::GetTurboSpec() const {
    return CalculateSpec(turbo(), GetTurboUpgradeStage(), CarSettings::Instance().GetTurboUpgradesNum(group));
}

// With a range of 100 to 200, 12 stages and stage 5, the gain is 8.33 x 5 = 41.67, rounded to 42,
// giving 142. Stage 0 returns early, so an empty table yields min at stage 0 and max at later
// stages.
int Car::CalculateSpec(const SpecRange& range, int stage, int total) {
    if (stage == 0) {
        return range.min;
    }
    const float gain = GetSpecK(range, total) * static_cast<float>(stage);
    // A table without stages (total 0) has no finite gain per stage: the bar is full.
    if (!std::isfinite(gain)) {
        return range.max;
    }
    // The sum is made in 64 bits so that a large min plus gain cannot overflow before it is capped
    // at max.
    const long long value = static_cast<long long>(range.min) + engine::math::RoundToInt(gain);
    return static_cast<int>(std::min<long long>(value, range.max));
}

// Both operands become float before dividing, which keeps the fraction: 100 over 12 is 8.33, not
// 8. A total of 0 is not caught here; CalculateSpec deals with the non-finite result.
float Car::GetSpecK(const SpecRange& range, int total) {
    return static_cast<float>(range.max - range.min) / static_cast<float>(total);
}

int Car::GetRandomPR(int level) const {
    const int total = GetTotalUpgradesNum();
    const int highest = level >= 1 ? total : 1;
    // The end of Range is exclusive, hence the + 1 that lets the highest stage be drawn.
    return CalculateSpec(PR(), engine::Random::Shared().Range(0, highest + 1), total);
}

CarSpeedProfileType Car::GetSpeedProfileType() const {
    const CarSpeedGroupSettings* profile = GetSpeedProfile();
    return profile != nullptr ? profile->speedProfileType : CarSpeedProfileType::SLOW;
}

float Car::GetDriftMultiplier(int level) const {
    return CarDB::GetDriftMultiplier(group, level);
}

} // namespace Module::Cars
