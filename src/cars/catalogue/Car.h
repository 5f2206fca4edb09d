#pragma once

#include "cars/catalogue/CarLivery.h"
#include "cars/catalogue/CarSpecPriceParam.h"
#include "cars/catalogue/CarSpecs.h"
#include "cars/catalogue/CarSpeedProfileType.h"
#include "cars/catalogue/PosterData.h"
#include "cars/catalogue/SpecRange.h"
#include "cars/catalogue/UpgradeSpecs.h"
#include "data/records/CarGroup.h"
#include "data/records/CarRepairState.h"
#include "data/records/IPurchasable.h"
#include "data/records/JackpotData.h"
#include "data/records/LuckyTimeData.h"
#include "data/records/VehicleData.h"
#include "engine/core/JsonFwd.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Module::Cars {

// How a car is sold: for real money in the store, for game currency, or to be tried once through a store product.
enum class CarSaleType : std::uint8_t { Premium = 0, IngameCurrency = 1, TryOnce = 2 };
inline constexpr std::array<std::string_view, 3> CarSaleTypeNames{"Premium", "IngameCurrency", "TryOnce"};

enum class DriveWheels : std::uint8_t { FWD = 0, RWD = 1, AWD = 2 };
inline constexpr std::array<std::string_view, 3> DriveWheelsNames{"FWD", "RWD", "AWD"};

// One car of the catalogue, and the rules that read and change the player's saved state of it (its VehicleData):
// ownership, buying and unlocking, part condition and timed repairs, washing, upgrading, liveries and its poster.
// Every rule that touches the saved record answers the fixed value noted with it while the car is not unlocked.
class Car : public IPurchasable {
public:
    static constexpr int REPAIR_MAX_DURATION = 240;
    static constexpr int CONDITION_REPAIR_REQUIRED = 35;
    static constexpr int CONDITION_LOW = 39;
    static constexpr int CONDITION_OFFER_REPAIR = 42;
    static constexpr float CONDITION_LOW_F = 0.38f;
    static constexpr float CONDITION_REPAIR_REQUIRED_F = 0.35f;
    static constexpr float CONDITION_OFFER_REPAIR_F = 0.42f;
    static constexpr float MIN_CONDITION = 0.25f;
    static constexpr std::int16_t UPGRADE_LEVEL_XP = 60;
    static constexpr std::int16_t UNLOCK_XP = 180;
    static constexpr std::int16_t GARAGE_LEVEL_UP_RAMP = 180;

    // Catalogue fields (templates, meshes and sprites by asset name).
    std::int32_t id = 0;
    CarSaleType saleType = CarSaleType::Premium;
    // Given by the daily rewards; once unlocked it counts as owned.
    bool dailyReward = false;
    std::int32_t price = 0;
    FundType priceType = FundType::Cash;
    // The store product for trying the car once.
    std::string testSku;
    CarGroup group = CarGroup::CLASSIC;
    std::string offerSpriteName;
    std::string thumbnail;
    // Kept with the car; no rule reads it.
    DriveWheels driveMode = DriveWheels::FWD;
    // The display name.
    std::string model;
    std::string analyticsName;
    std::string engineSoundTemplate;
    std::string carTemplate;
    // Drawn for the car as a kinematic rival.
    std::string ghost;
    float thumbSize = 1.0f;
    float bonusThumbSize = 1.0f;
    std::string bigSprite;
    float vsSpriteSize = 1.58f;
    float vsSpriteRot = 0.0f;
    std::vector<CarLivery> liveries;
    PosterData poster;
    // Bonus-game prizes in the car's spin queue.
    std::int32_t bonusSpins = 0;
    engine::Vector3 rallyCamPos;
    engine::Vector3 driftCamPos;
    engine::Vector3 fpsCamPos;
    // Suspension setting while the car is shown in menus.
    float garageSuspension = 0.0f;
    // Kept with the car; no rule reads them.
    std::int32_t totalCash = 0;
    std::int32_t totalGold = 0;
    std::int32_t totalCredits = 0;

    // Reads the catalogue fields; missing ones keep their defaults.
    void Read(const engine::Json& json);

    // Identity, sale and ownership.
    std::int32_t ID() const override { return id; }
    FundType Currency() const override { return priceType; }
    std::int32_t Price() const override { return price; }
    // The player has the price.
    bool CanPurchase() const;
    bool InPurchaseLimit() const { return true; }
    bool IsPremium() const { return saleType == CarSaleType::Premium; }
    bool IsIngameSale() const { return saleType == CarSaleType::IngameCurrency; }
    bool IsTestable() const { return saleType == CarSaleType::TryOnce; }
    // The colour of the price label by currency.
    engine::Color PriceColor() const;
    bool IsForSaleWithIngameCurrency() const;
    // Bought, not only unlocked: the price-paid record, or for a store car the store's purchase record.
    bool IsPurchased() const;
    // Spends the price, records it as paid and unlocks the car (livery 0 meaning livery 1).
    void Purchase(int liveryId);
    void Unlock(int liveryId);
    void UnlockFree();
    // Garage points for an unlocked car, and the unlock in analytics.
    void AddUnlockGaragePts();
    // The player has a saved record of the car.
    bool IsUnlocked() const { return Data().IsValid(); }
    // Unlocked and earned: bought, its versus series or bonus races complete, or a daily-reward car.
    bool IsOwned() const;
    bool IsHidden() const { return false; }
    // The player's saved record, looked up on every use; an empty record (id 0) when the car is not unlocked.
    VehicleData& Data() const;
    // Forgets the per-player caches; called whenever the player data is replaced.
    void ResetCache();

    // Versus, bonus and events.
    bool IsVSCar() const;
    // The index of the car's versus game; -1 for a car that is not a versus car.
    int GetVSIndex() const;
    bool AreVsRacesComplete() const;
    bool IsCarGroupUnlocked() const;
    bool IsBonusCar() const;
    bool AreBonusRacesComplete() const;
    bool AreRacesFinished() const;
    bool IsEventCar() const { return !IsBonusCar() && !IsVSCar(); }
    bool IsActiveForEvents(int playerLevel) const;
    // The saved counters of an unlocked versus car (created when missing); otherwise a fresh record, not stored.
    JackpotData& Jackpotdata() const;
    // The saved spin state of an unlocked car that is not a store car (created when missing); otherwise a fresh
    // record, not stored.
    LuckyTimeData& LuckyTime() const;
    std::int32_t GetBonusSpins() const { return bonusSpins; }
    std::int32_t GetFreeSpins() const { return 0; }
    std::int32_t GetRemainingRaceCredits() const;
    void ClaimRaceCredits(std::int32_t credits);
    std::int16_t GetTurboFill() const;

    // Condition and repair; parts are indexed by BodyPart.
    int GetCondition() const;
    int GetCondition(int part) const;
    int GetBodyPartsNum() const;
    bool HasLowPart() const;
    bool IsLowCondition(int part) const;
    // The menus offer a repair: nothing required or running, and the engine, tyres or drivetrain at 42 or below
    // without a timer. False for a car that is not unlocked.
    bool OfferRepair() const;
    CarRepairState GetRepairState() const;
    CarRepairState GetRepairState(int part) const;
    bool IsInRepairMode() const;
    // Starts the part's repair after those already running.
    void StartRepair(int part);
    // Finishes every running repair at once (the player skipped the wait).
    void Repair();
    // Finishes the repairs whose time has come; true when nothing is required or running any more.
    bool FinishRepairIfComplete();
    bool CheckRepairEnd() const;
    std::int64_t GetRepairEndTime() const;
    std::int64_t GetRepairEndTime(int part) const;
    std::int64_t GetTotalRemainingRepairTime() const;
    std::int64_t GetRemainingRepairTime(int part) const;
    // End time - now, in seconds, not clamped.
    std::int64_t GetRepairDuration() const;
    std::int64_t GetRepairDuration(int part) const;
    std::int64_t GetLastRepairTime() const;
    const std::vector<CarSpecPriceParam>& RepairPrices() const { return Specs().repairPrices; }
    const std::vector<CarSpecPriceParam>& UpgradePrices() const { return Specs().upgradePrices; }
    int GetRepairRequiredGamesNum() const;
    int CalculateRepairPartDuration(int part) const;
    int CalculateRepairPartPrice(int part) const;
    bool IsRepairFree() const;
    int GetRepairSkipGold() const;
    std::int16_t CalculateSkipPrice() const;
    // The share of the condition drop the next race may cause.
    float CalculateDamageAmount() const;
    virtual float CalculateRequiredDirt() const;

    // Wash.
    float GetDirt() const;
    float GetWetness() const;
    engine::Color GetDirtColor() const;
    int CalculateWashPrice() const;
    void WashCar();

    // Upgrades, ratings and engine parameters.
    const CarSpecs& Specs() const;
    int GetUpgradeStage() const;
    int GetUpgradeLevel() const;
    // The car level clamped to 0 to 3: the index of every table by car level.
    int GetLevelIndex() const;
    // The stage count; computed once.
    int GetTotalUpgradesNum() const;
    bool IsFullUpgraded() const;
    // Buys the next stage; a car already at its full stage stays as it is.
    void Upgrade();
    int GetUpgradePrice(int specIndex) const;
    int GetUpgradeTotalPrice(int specIndex) const;
    int GetPerformanceUpgradeStage() const;
    int GetTurboUpgradeStage() const;
    const SpecRange& PR() const { return Specs().PR; }
    const SpecRange& performance() const { return Specs().performance; }
    const SpecRange& turbo() const { return Specs().turbo; }
    int GetPR() const;
    int GetPerformanceSpec() const;
    int GetTurboSpec() const;
    // min at stage 0, else min + (max - min) / total x stage rounded half to even, at most max.
    static int CalculateSpec(const SpecRange& range, int stage, int total);
    // The gain per stage.
    static float GetSpecK(const SpecRange& range, int total);
    // The rating at a random stage: up to the full stage count from car level 1, else stage 0 or 1.
    int GetRandomPR(int level) const;
    UpgradeSpecs GetUpgradeSpecs() const { return Specs().GetUpgradeSpecs(GetLevelIndex()); }
    UpgradeSpecs GetUpgradeSpecs(int level) const { return Specs().GetUpgradeSpecs(level); }
    const CarSpeedGroupSettings* GetSpeedProfile() const { return Specs().GetSpeedProfile(); }
    CarSpeedProfileType GetSpeedProfileType() const;
    float GetDriftMultiplier(int level) const;

    // Liveries.
    const CarLivery* GetLiveryById(int liveryId) const;
    const CarLivery* GetDefaultLivery() const;
    const CarLivery* GetSelectedLivery() const;
    bool IsSelectedLivery(int liveryId) const;
    bool IsLiveryOwned(int liveryId) const;
    bool AllLiveriesPurchased() const;
    // Adds the livery to the car's owned ones, selects it and saves; the caller spent its price.
    void UnlockLivery(int liveryId);
    const CarLivery* GetRandomLivery() const;
    const CarLivery* GetLiveryExcept(const CarLivery* livery) const;

    // Poster.
    void CollectPosterPart(int part);
    bool IsPosterPartCollected(int part) const;
    int GetCollectedPosterPartsNum() const;
    bool IsPosterComplete() const { return GetCollectedPosterPartsNum() > PosterData::PARTS_NUM - 1; }
    int GetUncollectedPosterPartsNum() const { return PosterData::PARTS_NUM - GetCollectedPosterPartsNum(); }
    // The parts still to collect in the order they are handed out: shuffled, the centre parts last.
    const std::vector<int>& GetUnCollectedPosterPartList();
    // The next part to hand out; -1 when none remains.
    int GetUncollectedPosterPart();
    // The next count parts to hand out, without taking them; false (and no list) when none remains.
    bool TryGetPosterParts(int count, std::optional<std::vector<int>>& parts);

private:
    // The wash price of a barely dirty car.
    static constexpr int CAR_WASH_MIN_PRICE = 500;

    void InitializePosterParts();
    // The part's record, or null for an index out of range.
    const BodyPartData* Part(int part) const;
    // The repair price row of the car's level; null when the group has no repair rows.
    const CarSpecPriceParam* RepairRow() const;
    // The upgrade prices of the car's level (no last-row fallback); null when the table has no such row.
    const std::vector<int>* UpgradeRowPrices() const;
    // The performance and turbo counts at the car's stage.
    std::pair<int, int> UpgradedSpecs() const;
    // The car's versus or bonus standing, asked of the game modes once.
    mutable std::optional<bool> isVSCar;
    mutable std::optional<bool> isBonusCar;
    mutable int _totalUpgrades = -1;
    // Stand in for the saved spin records while the car may have none; reset on every use, never saved.
    mutable JackpotData emptyJackpot;
    mutable LuckyTimeData emptyLuckyTime;
    std::vector<int> uncollectedPosterParts;
};

} // namespace Module::Cars
