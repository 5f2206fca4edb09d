#pragma once

#include "data/PlayerDataTest.h"
#include "data/records/IPremiumPlan.h"
#include "data/records/PlayerInventoryData.h"
#include "data/services/StoreServices.h"
#include "support/ScopedService.h"

#include <cstdint>
#include <string>

namespace data_test {

// A store catalogue holding one premium plan with the given extra fuel units.
class OnePlanStore : public StoreServices, public IPremiumPlan {
public:
    static constexpr const char* PlanId = "premium.week";

    const IPremiumPlan* GetSubscription(const std::string& id) override { return id == PlanId ? this : nullptr; }
    std::int16_t FuelCapacity() const override { return fuelCapacity; }
    std::string Id() const override { return PlanId; }
    Period Validity() const override { return Period::Week; }

    std::int16_t fuelCapacity = 4;
};

// The live player's wallet on a fresh save, with the store's plan installed and counters for the wallet's events.
class InventoryTest : public PlayerDataTest {
protected:
    void SetUp() override {
        PlayerDataTest::SetUp();
        PlayerDB::OnFuelChanged.Add(this, [this] { ++fuelEvents; });
        PlayerDB::OnFundChange.Add(this, [this](FundType type) { fundEvents.push_back(type); });
    }
    void TearDown() override {
        PlayerDB::OnFuelChanged.Remove(this);
        PlayerDB::OnFundChange.Remove(this);
        PlayerDataTest::TearDown();
    }

    static PlayerInventoryData& Inventory() { return PlayerDB::Inventory(); }
    // A plan bought now that runs for a day.
    void StartPlan() {
        Inventory().currentSubscription = {OnePlanStore::PlanId, UTCTime::Time() + 86400, UTCTime::Time()};
    }

    OnePlanStore store;
    int fuelEvents = 0;
    std::vector<FundType> fundEvents;

private:
    testing_support::ScopedService<StoreServices> installedStore{store};
};

} // namespace data_test
