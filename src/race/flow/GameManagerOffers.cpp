/*
 * Decides when the player gets car offers and for which car groups, and has the store make them.
 * CheckCarOffers applies the time limits, gathers groups from the active and coming events, and
 * passes each suitable one to SetOffer, which draws a random product. GetRandomCarGroup is a
 * separate pick that prefers groups without an offer.
 */
#include "data/PlayerDB.h"
#include "data/records/PlayerGameData.h"
#include "data/records/PlayerInventoryData.h"
#include "data/records/PlayerMetricData.h"
#include "data/records/Sku.h"
#include "data/records/TimedOffer.h"
#include "data/records/VehicleData.h"
#include "engine/math/Random.h"
#include "foundation/time/UTCTime.h"
#include "foundation/utils/ArrayUtil.h"
#include "race/flow/GameManager.h"
#include "race/services/RaceModeServices.h"
#include "race/services/RaceStoreServices.h"

namespace Module::Core {

namespace {

// Offers start 12 h after the player's first level unlock, and come 3 h apart.
constexpr int OffersStartSeconds = 43200;
constexpr std::int64_t OfferSpacingSeconds = 10800;

// Makes an offer of one product of the list picked at random; false for an empty list.
bool OfferOneOf(const std::vector<Sku*>& products) {
    if (products.empty()) {
        return false;
    }
    // The size itself is passed as the upper bound, so the index relies on Range excluding it.
    const int picked = engine::Random::Shared().Range(0, static_cast<int>(products.size()));
    RaceStoreServices::Current().MakeOffer(*products[static_cast<std::size_t>(picked)]);
    return true;
}

} // namespace

void GameManager::CheckCarOffers() {
    PlayerMetricData& metric = PlayerDB::Metric();
    // Zero means the date was never set: this call only starts the clock, and offers have to wait
    // for a later one.
    if (metric.firstLevelUnlockDate == 0) {
        metric.firstLevelUnlockDate = UTCTime::Time();
        return;
    }
    if (!UTCTime::IsPassTime(metric.firstLevelUnlockDate, OffersStartSeconds) ||
        !PlayerDB::Inventory().CanOfferPremiumCar(OfferSpacingSeconds)) {
        return;
    }
    RaceModeServices& modes = RaceModeServices::Current();
    std::vector<Cars::CarGroup> groups = modes.ActiveEventLayoutCarGroups();
    const std::optional<std::vector<Cars::CarGroup>> season =
        modes.SeasonNextEventsCarGroups(PlayerDB::Games().completedSeasons);
    // Without season data no offer is made, not even for the active event groups already
    // collected.
    if (!season) {
        return;
    }
    groups.insert(groups.end(), season->begin(), season->end());
    OstrelLib::Utils::ArrayUtil::Shuffle(groups, engine::Random::Shared());
    for (const Cars::CarGroup group : groups) {
        const SkuType kind = PlayerDB::Inventory().DetermineCarOfferType(group);
        // Bundle serves here as the answer that this group gets no car offer.
        if (kind != SkuType::Bundle) {
            SetOffer(group, kind);
        }
    }
}

// The two kinds stand in for each other: if the group has no products of the wanted kind, the
// other list is tried. With both empty, no offer is made.
void GameManager::SetOffer(Cars::CarGroup group, SkuType offerType) {
    RaceStoreServices& store = RaceStoreServices::Current();
    if (offerType == SkuType::Car) {
        if (!OfferOneOf(store.GetCarOfferProducts(group))) {
            OfferOneOf(store.GetCarBundleOffers(group));
        }
    } else if (offerType == SkuType::CarBundle) {
        if (!OfferOneOf(store.GetCarBundleOffers(group))) {
            OfferOneOf(store.GetCarOfferProducts(group));
        }
    }
}

// Returns -1 for an empty list. Otherwise it draws as many times as there are groups, with repeats
// possible, and stops at the first without an offer. Three groups give three draws, which may all
// hit the same one, so the group returned can already have an offer.
int GameManager::GetRandomCarGroup(const std::vector<Cars::CarGroup>& carGroups) {
    if (carGroups.empty()) {
        return -1;
    }
    Cars::CarGroup picked = carGroups.front();
    for (std::size_t pick = 0; pick < carGroups.size(); ++pick) {
        picked =
            carGroups[static_cast<std::size_t>(engine::Random::Shared().Range(0, static_cast<int>(carGroups.size())))];
        if (!PlayerDB::Inventory().CarGroupOfferExists(picked)) {
            return static_cast<int>(picked);
        }
    }
    return static_cast<int>(picked);
}

} // namespace Module::Core
