#pragma once

#include "data/records/ICountry.h"
#include "data/settings/DefaultOptions.h"
#include "data/settings/RequiredAction.h"
#include "foundation/resources/Resource.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The game-wide defaults: starting balances, fuel-tank limits, reward factors, ad and gift-box amounts, experience
// constants and the default options. Loaded from the "DefaultSettings" asset; the values below are the defaults an
// asset may override.
class DefaultSettings : public OstrelLib::ResourceSingleton::Resource<DefaultSettings> {
public:
    static constexpr const char* assetName = "DefaultSettings";

    static constexpr std::uint8_t PREMIUM_BOX_PERCENT = 25;
    static constexpr std::int32_t xpRamp = 2000;
    static constexpr std::array<float, 4> GiftBoxCashAdRates = {0.17f, 0.21f, 0.26f, 0.36f};

    std::int32_t premiumCashLimit = 50000;
    std::int32_t premiumGoldLimit = 100;
    float vsCashPercent = 1.0f;
    float vsGoldPercent = 1.0f;
    float careerCashPercent = 1.0f;
    float careerGoldPercent = 1.0f;
    float eventCashPercent = 1.0f;
    float eventGoldPercent = 1.0f;
    std::uint8_t minFuelCapacity = 6;
    std::uint8_t maxFuelCapacity = 14;
    std::int32_t goldPerFuel = 10;
    std::int32_t fuelIntervalLv1 = 0;
    std::int32_t fuelIntervalLv2 = 0;
    std::int32_t fuelIntervalLv3 = 0;
    std::int16_t defaultCredits = 10;
    std::int32_t videoAdCredits = 1;
    std::int32_t defaultCash = 40000;
    std::int32_t giftBoxCash = 5000;
    std::int32_t cashVideoAd = 1000;
    std::int16_t defaultGold = 55;
    std::int32_t giftBoxGold = 5;
    std::int32_t goldVideoAd = 3;
    DefaultOptions Options;
    bool developmentModeEditor = false;
    bool developmentModeDevice = false;
    bool unlockAllCars = false;
    std::int32_t timeTrial3StarXP = 500;
    float driftXP = 0.005f;
    std::int32_t posXP = 100;
    float turboDistanceXP = 0.5f;
    float hiSpeedTimeXP = 1.0f;

    // The fuel refill interval in seconds for the player's tank.
    std::int32_t GetFuelInterval() const;
    // The same for a tank of that bought size (the premium extra does not count): level 1 at the smallest size,
    // level 2 at two units more, level 3 at four more, level 1 at any other size.
    std::int32_t GetFuelInterval(std::uint8_t fuelCapacity) const;

    // "Roruz Urera {0}" with a random number from 1 to 998: the name of a new profile.
    static std::string GenerateDefaultUsername();

    static constexpr std::int32_t MaxLevel = 999;
    // The experience at which a level starts: floor(2000 x (level - 1)^1.43) in single precision; 0 up to level 1.
    static std::int32_t GetXpRamp(std::int32_t level);
    static std::int32_t Level2XP(std::int32_t level) { return GetXpRamp(level); }
    // The level of an experience total, 1 to 999.
    static std::int32_t CalculateLevel(std::int64_t xp);
    // How far the total has come from the level's start to the next level's, 0 for no experience.
    static float ComputeXpProgress(std::int32_t level, std::int64_t totalXp);

    static constexpr const char* DefaultCountryCode = "AL";
    // The country of a player who chose none; null when the catalogue lacks it.
    static std::shared_ptr<const ICountry> GetDefaultCountry();

    // The first tutorial hint for the action; null when there is none.
    const RequiredAction* GetRequiredAction(RequiredAction::Action action) const;

    // The developer tools are on. This build counts as a device, so the setting alone decides (off unless the
    // asset turns it on).
    bool IsDevelopmentMode() const { return developmentModeEditor; }
    static bool IsIPhone() { return false; }

    bool Deserialize(const engine::Json& data) override;

    template <typename Self, typename Visit> static void Fields(Self& self, Visit& visit) {
        visit("premiumCashLimit", self.premiumCashLimit);
        visit("premiumGoldLimit", self.premiumGoldLimit);
        visit("vsCashPercent", self.vsCashPercent);
        visit("vsGoldPercent", self.vsGoldPercent);
        visit("careerCashPercent", self.careerCashPercent);
        visit("careerGoldPercent", self.careerGoldPercent);
        visit("eventCashPercent", self.eventCashPercent);
        visit("eventGoldPercent", self.eventGoldPercent);
        visit("minFuelCapacity", self.minFuelCapacity);
        visit("maxFuelCapacity", self.maxFuelCapacity);
        visit("goldPerFuel", self.goldPerFuel);
        visit("fuelIntervalLv1", self.fuelIntervalLv1);
        visit("fuelIntervalLv2", self.fuelIntervalLv2);
        visit("fuelIntervalLv3", self.fuelIntervalLv3);
        visit("defaultCredits", self.defaultCredits);
        visit("videoAdCredits", self.videoAdCredits);
        visit("defaultCash", self.defaultCash);
        visit("giftBoxCash", self.giftBoxCash);
        visit("cashVideoAd", self.cashVideoAd);
        visit("defaultGold", self.defaultGold);
        visit("giftBoxGold", self.giftBoxGold);
        visit("goldVideoAd", self.goldVideoAd);
        visit("Options", self.Options);
        visit("developmentModeEditor", self.developmentModeEditor);
        visit("developmentModeDevice", self.developmentModeDevice);
        visit("unlockAllCars", self.unlockAllCars);
        visit("timeTrial3StarXP", self.timeTrial3StarXP);
        visit("driftXP", self.driftXP);
        visit("posXP", self.posXP);
        visit("turboDistanceXP", self.turboDistanceXP);
        visit("hiSpeedTimeXP", self.hiSpeedTimeXP);
        visit("requiredActions", self.requiredActions);
    }

private:
    // Tutorial hints, set in the asset.
    std::vector<RequiredAction> requiredActions = std::vector<RequiredAction>(4);
};
