/*
 * Rewrites a loaded save in place, one step per version boundary, with file-local helpers for the
 * work that is longer or shared. The steps meet only in the container, so their order matters: a
 * later step reads what an earlier one wrote, as with the steering sensitivity of 0.960 and 1.000
 * or the versus games of 1230 and 1330. Catalogue, progression and localization data come from the
 * services' current instances, which must be ready before a step runs. Ids that a save holds but
 * those services don't know are mostly passed over rather than treated as errors.
 */
#include "data/migration/VersionSteps.h"

#include "data/migration/CupTrophies.h"
#include "data/migration/LegacyLeaderboards.h"
#include "data/migration/LuckyTimeConversion.h"
#include "data/records/PlayerDataContainer.h"
#include "data/services/CarCatalogueServices.h"
#include "data/services/LocalizationServices.h"
#include "data/services/ProgressionServices.h"
#include "data/settings/DefaultSettings.h"
#include "engine/math/Random.h"
#include "foundation/time/UTCTime.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// Ties go to the even neighbour (the default rounding mode).
std::int32_t RoundHalfEven(float value) {
    // 62.5 becomes 62 and 63.5 becomes 64. The cast checks no range, so the value has to fit 32
    // bits.
    return static_cast<std::int32_t>(std::nearbyint(value));
}

// A save can hold a car id that the catalogue doesn't have; steps test for this before they ask
// for more about the car.
bool CatalogueHas(std::int32_t carId) {
    return CarCatalogueServices::Current().GetCar(carId) != nullptr;
}

// Touches only the repair counter and the parts; the caller sets the overall condition.
void RepairAllParts(VehicleData& car) {
    car.repairCounter = 0;
    for (BodyPartData& part : car.parts) {
        part.value = 100;
        part.repairEndTime = 0;
    }
}

// The old overall condition spread over the parts, each a little off, with a running repair split into parts
// that end a minute apart.
void SpreadCondition(VehicleData& car) {
    // An intact car, or one whose repair has run out by now, needs no spreading: its parts all
    // become 100.
    if (car.condition == 100 || (car.repairEndTime != 0 && UTCTime::Time() >= car.repairEndTime)) {
        RepairAllParts(car);
        car.condition = 100;
        return;
    }
    car.repairCounter = 0;
    engine::Random& random = engine::Random::Shared();
    for (std::size_t k = 0; k < car.parts.size(); ++k) {
        // A condition of 30 gives parts of about 25 to 29, since the clamp lifts anything under
        // 25. A condition of 95 gives 95 to 100, since the clamp cuts what the factor pushes past
        // 100.
        const float f = car.condition < 36 ? random.Range(0.8f, 0.98f) : random.Range(1.0f, 1.1f);
        car.parts[k].value = static_cast<std::uint8_t>(std::clamp(RoundHalfEven(f * car.condition), 25, 100));
        // An old end time of 1000 gives 820, 880, 940 and 1000 for the first four parts. Zero has
        // to stay zero, because GetRepairState takes any positive time for a repair.
        car.parts[k].repairEndTime =
            car.repairEndTime == 0 ? 0 : std::max<std::int64_t>(0, car.repairEndTime - 180) + 60 * static_cast<int>(k);
    }
}

// Versus cars of the oldest versions were bought without a record of it: the purchase is recorded and booked,
// unless the car's series was already won.
void BookVersusCarPurchase(PlayerDataContainer& data, std::int32_t carId) {
    CarCatalogueServices& catalogue = CarCatalogueServices::Current();
    if (catalogue.AreVsRacesComplete(carId)) {
        return;
    }
    // The purchase goes into both the car data and the inventory's ledger. FixPurchasedCars later
    // looks for the same "car_purchase" reason, so the two strings must match.
    if (const IPurchasable* car = catalogue.GetPurchasable(carId)) {
        data.Cars.SetCarPurchased(*car);
        data.Inventory.TrackSpendCurrency(car->Currency(), car->Price(), "car_purchase");
    }
}

// The tutorial race of the oldest versions paid its prize as a loan; an untouched one becomes an earning.
void SettleTutorialLoans(PlayerInventoryData& inventory) {
    // Any recorded earning means the player has gone beyond the tutorial prize, so the loans stay.
    if (!inventory.earned.empty()) {
        return;
    }
    // Balance and loan must both equal the prize. Cash 40000 with loan 40000 is booked as earned
    // and the loan drops to 0; cash 39000 leaves the loan alone. The loan comes by reference so
    // that it can be cleared here.
    const auto settle = [&inventory](FundType type, std::int32_t balance, std::int32_t& loan, std::int32_t amount) {
        if (balance == amount && loan == amount) {
            inventory.TrackEarnCurrency(type, amount, "tutorial_game_over");
            loan = 0;
        }
    };
    settle(FundType::Cash, inventory.cash, inventory.loanCash, VersionSteps::TutorialCash);
    settle(FundType::Gold, inventory.gold, inventory.loanGold, VersionSteps::TutorialGold);
    // Credits follow the same test, but the loan is dropped without booking an earning.
    if (inventory.credits == VersionSteps::TutorialCredits && inventory.loanCredits == VersionSteps::TutorialCredits) {
        inventory.loanCredits = 0;
    }
}

// Cars bought before 900 were paid without being booked: their prices are booked as earned and spent, so the
// ledger balances; every bought car records its price.
void FixPurchasedCars(PlayerDataContainer& data) {
    PlayerInventoryData& inventory = data.Inventory;
    if (inventory.purchasedCars.empty()) {
        return;
    }
    CarCatalogueServices& catalogue = CarCatalogueServices::Current();
    const std::set<std::int32_t>& versions = data.Profile.versionHistory;
    // The set is sorted, so its first entry is the oldest version the player ran; the empty test
    // has to come before reading it.
    if (!inventory.HasSpentFor("car_purchase") && !versions.empty() && *versions.begin() < 900) {
        // The two seeded keys also act as a filter: a car priced in another currency fails the
        // contains test below and is not summed.
        OrderedMap<FundType, std::int32_t> sums;
        sums[FundType::Cash] = 0;
        sums[FundType::Gold] = 0;
        for (std::int32_t carId : inventory.purchasedCars) {
            const IPurchasable* car = catalogue.GetPurchasable(carId);
            if (car == nullptr || !sums.contains(car->Currency())) {
                continue;
            }
            sums[car->Currency()] += car->Price();
            if (!data.Cars.IsCarPurchased(carId)) {
                data.Cars.SetCarPurchased(*car);
            }
        }
        // The same sum is booked on both sides, so two cars of 5000 and 7000 cash add 12000 earned
        // and 12000 spent.
        for (const auto& [type, sum] : sums) {
            inventory.TrackEarnCurrency(type, sum, "fix_inv_car");
            inventory.TrackSpendCurrency(type, sum, "car_purchase");
        }
    }
    // Asked again after the block above, so that bookings made there count as well as older ones.
    const bool booked = inventory.HasSpentFor("car_purchase");
    for (std::int32_t carId : inventory.purchasedCars) {
        const IPurchasable* car = catalogue.GetPurchasable(carId);
        if (car == nullptr) {
            continue;
        }
        if (VehicleData* record = data.Cars.cars.Find(carId)) {
            // The price is the catalogue's present one and replaces whatever the record held.
            record->spent = Currency(car->Currency(), car->Price());
        }
        if (booked && !data.Cars.IsCarPurchased(carId)) {
            data.Cars.SetCarPurchased(*car);
        }
    }
}

// Runs the repair on the current career event's record with its catalogue event's races: the season of index
// `completedSeasons`, its first event not completed. Nothing when any of them is missing.
void RepairCurrentCareerEvent(PlayerDataContainer& data,
                              void (CareerEventData::*repair)(const std::vector<ICareerEvent::Race>&)) {
    const int seasonInd = data.Games.completedSeasons;
    const std::vector<CareerEventData>* records = data.Games.GetCareerSeasonData(seasonInd);
    const ICareerSeason* season = ProgressionServices::Current().GetCareerSeason(seasonInd);
    if (records == nullptr || season == nullptr) {
        return;
    }
    const auto open = std::find_if(records->begin(), records->end(), [](const auto& ev) { return !ev.completed; });
    // With every event completed this is the number of records, one past the last; the null tests
    // below then decide whether there is anything to repair.
    const int eventInd = static_cast<int>(open - records->begin());
    CareerEventData* record = data.Games.GetCareerEventData(seasonInd, eventInd);
    const ICareerEvent* event = season->GetEvent(eventInd);
    if (record != nullptr && event != nullptr) {
        (record->*repair)(event->RaceTracks());
    }
}

// Chooses the device's language when it is one of these and the game offers it: a language without tables would
// fall back to English and take away the player's own choice.
void ChooseDeviceLanguage(PlayerSettingsData& settings, const std::vector<std::string>& codes) {
    LocalizationServices& localization = LocalizationServices::Current();
    const std::string device = localization.SystemLang2Lang();
    const std::vector<std::string> offered = localization.Languages();
    const auto has = [&device](const std::vector<std::string>& list) {
        return std::find(list.begin(), list.end(), device) != list.end();
    };
    if (has(codes) && has(offered)) {
        localization.SetLanguage(settings, device);
    }
}

// Compares codes, so a stored language name has to go through MigrateLanguage first.
bool IsEnglish(const PlayerSettingsData& settings) {
    return settings.language == LocalizationServices::DefaultLanguage;
}

} // namespace

void VersionSteps::Migrate_0_900(PlayerDataContainer& data) {
    data.Misc.tutorial_vsModeFirstRace = true;
    data.Misc.tutorial_EventsVS = true;
    data.Games.unlVsGrps.insert(static_cast<std::uint8_t>(Module::Cars::CarGroup::CLASSIC));
    CarCatalogueServices& catalogue = CarCatalogueServices::Current();
    for (auto& [carId, car] : data.Cars.cars) {
        if (!CatalogueHas(carId)) {
            continue;
        }
        if (catalogue.IsVSCar(carId)) {
            BookVersusCarPurchase(data, carId);
            JackpotData& spins = data.Cars.GetJackpotData(carId);
            spins.oldCollectorSpins = 60;
            // Spins left turn into spins used out of 60: 45 left gives 15 used. The clamp keeps a
            // count above 60 at 0 used and a negative one at 60.
            spins.usedCollectorSpins = static_cast<std::int16_t>(std::clamp(60 - spins.collectorSpins, 0, 60));
        }
        if (catalogue.GetCarGroup(carId) == Module::Cars::CarGroup::BONUS) {
            car.upgradedNum = 0;
        }
        SpreadCondition(car);
    }
    CupTrophies::Convert(data);
    // Moved only when there is something to move, so an empty old list can't wipe the present one.
    // The clear is needed because a moved-from container has no guaranteed content.
    if (!data.Obselete_DailyRewards.claimedDailyRewards.empty()) {
        data.Rewards.claimedDailyRewards = std::move(data.Obselete_DailyRewards.claimedDailyRewards);
        data.Obselete_DailyRewards.claimedDailyRewards.clear();
    }
}

void VersionSteps::Migrate_0_910(PlayerDataContainer& data) {
    if (!data.Games.careerGames.empty()) {
        data.Games.UnlockGroupVsRaces(ProgressionServices::Current().GetSeasonCarGroups(data.Games.completedSeasons));
    }
    for (auto& [eventId, event] : data.Games.eventData) {
        // An event without an old board keeps the one it has. The old files stay until
        // DeleteLegacyLeaderboards runs.
        if (std::optional<Leaderboard> board = LegacyLeaderboards::Get(eventId)) {
            event.board = std::move(board);
        }
    }
    const std::vector<std::int32_t>& completed = data.Games.completedVSGames;
    // This needs the finished cars' entries in vsGames, which Migrate_1230 erases, so it has to
    // run before that step.
    for (const auto& [carId, game] : data.Games.vsGames) {
        VehicleData* car = data.Cars.cars.Find(carId);
        if (!CatalogueHas(carId) || car == nullptr || car->id <= 0) {
            continue;
        }
        const bool complete = std::find(completed.begin(), completed.end(), carId) != completed.end();
        car->raceCr = complete ? VehicleData::MaxRaceCredits : game.GetClaimedCredits();
    }
    LuckyTimeConversion::FromJackpotData(data);
}

// Goes by the same event ids that Migrate_0_910 looked up, so those events must still be in the
// container.
void VersionSteps::DeleteLegacyLeaderboards(const PlayerDataContainer& data) {
    for (const auto& [eventId, event] : data.Games.eventData) {
        LegacyLeaderboards::DeletePlain(eventId);
    }
}

void VersionSteps::Migrate_0_950(PlayerDataContainer& data) {
    LuckyTimeConversion::FromLuckyTimeData(data);
}

void VersionSteps::Migrate_0_960(PlayerDataContainer& data) {
    // Has to come before FixPurchasedCars: settling needs an empty list of earnings, and that
    // helper tracks new ones.
    SettleTutorialLoans(data.Inventory);
    data.Settings.steeringSens = 46;
    data.Settings.gfx = data.Settings.gfxHigh ? RenderingQuality::High : RenderingQuality::Normal;
    FixPurchasedCars(data);
    for (auto& [carId, spins] : data.Cars.luckyTimeData) {
        // Only a full queue of 60 that was never played is dropped; one with spins left or played
        // stays.
        if (spins.spins == 0 && spins.spinned == 0 && spins.queue.size() == 60) {
            spins.queue.clear();
        }
    }
    PlayerInventoryData& inventory = data.Inventory;
    // With no loan yet, a large balance has part of it counted as loan: cash 150000 gives 30000,
    // gold 350 gives 35. The balance itself is not changed here.
    if (inventory.loanCash == 0 && inventory.cash >= 150000) {
        inventory.loanCash = RoundHalfEven(static_cast<float>(inventory.cash) * 0.2f);
    }
    if (inventory.loanGold == 0 && inventory.gold >= 350) {
        inventory.loanGold = RoundHalfEven(static_cast<float>(inventory.gold) * 0.1f);
    }
}

void VersionSteps::Migrate_1000(PlayerDataContainer& data) {
    // Replaces only the value that Migrate_0_960 writes; other sensitivities stay.
    if (data.Settings.steeringSens == 46) {
        data.Settings.steeringSens = 50;
    }
    PlayerInventoryData& inventory = data.Inventory;
    // The 30000 from the example in Migrate_0_960 ends at 10000 here, while 35 gold passes
    // unchanged. Negative loans rise to 0.
    inventory.loanCash = std::clamp(inventory.loanCash, 0, 10000);
    inventory.loanGold = std::clamp(inventory.loanGold, 0, 500);
    inventory.loanCredits = std::clamp(inventory.loanCredits, 0, 50);
}

void VersionSteps::Migrate_1010(PlayerDataContainer& data) {
    for (const auto& [carId, paid] : data.Cars.satildi) {
        VehicleData* car = data.Cars.cars.Find(carId);
        // Fills only an empty price, so one already set by FixPurchasedCars is kept.
        if (car != nullptr && paid.GetValue() > 0 && car->spent.GetValue() == 0) {
            car->spent = paid;
        }
    }
    if (data.Settings.GetTargetFPS() == 60 && data.Settings.gfx == RenderingQuality::Normal) {
        data.Settings.gfx = RenderingQuality::High;
    }
}

void VersionSteps::Migrate_1020(PlayerDataContainer& data) {
    if (!data.Cars.satildi.empty()) {
        return;
    }
    // Players of 1010 who never got the starting balances.
    const DefaultSettings& defaults = DefaultSettings::Instance();
    PlayerInventoryData& inventory = data.Inventory;
    const Currency grants[] = {{FundType::Cash, defaults.defaultCash},
                               {FundType::Gold, defaults.defaultGold},
                               {FundType::Credits, defaults.defaultCredits}};
    for (const Currency& grant : grants) {
        // A grant needs a positive default, a balance below it and no earlier earning under either
        // starting reason. Earn then gets the whole grant, not the shortfall: default 100 with
        // balance 40 passes 100.
        if (grant.value > 0 && inventory.GetCurrency(grant.type) < grant.value &&
            !inventory.HasEarned(grant.type, {"tutorial_game_over", "first_default"})) {
            inventory.Earn(grant, "tutorial_game_over", true);
        }
    }
}

void VersionSteps::Migrate_1040(PlayerDataContainer& data) {
    // The three fields describe one choice and are set together, so that the scheme agrees with
    // the steering control and throttle.
    data.Settings.control = ControlScheme::ButtonsAuto;
    data.Settings.steeringControl = SteeringControl::Buttons;
    data.Settings.autoThrottle = true;
}

void VersionSteps::Migrate_1100(PlayerDataContainer& data) {
    MigrateLanguage(data.Settings);
    if (IsEnglish(data.Settings)) {
        ChooseDeviceLanguage(data.Settings, {"PT", "FR"});
    }
    RepairCurrentCareerEvent(data, &CareerEventData::SetRaceTracks);
}

void VersionSteps::Migrate_1110(PlayerDataContainer& data) {
    MigrateLanguage(data.Settings);
    if (IsEnglish(data.Settings)) {
        ChooseDeviceLanguage(data.Settings, {"IT", "ID"});
    }
}

void VersionSteps::Migrate_1130(PlayerDataContainer& data) {
    RepairCurrentCareerEvent(data, &CareerEventData::FixRaceTracks);
}

void VersionSteps::Migrate_1200(PlayerDataContainer& data) {
    std::vector<std::vector<CareerEventData>>& seasons = data.Games.careerGames;
    for (std::size_t season = 0; season < seasons.size(); ++season) {
        const bool last = season + 1 == seasons.size();
        // The last event of the last season keeps its leaderboard: seasons of 5 and 3 events have
        // 5 and 2 cleared. The empty test stops the unsigned size from wrapping below zero.
        const std::size_t kept = last && !seasons[season].empty() ? seasons[season].size() - 1 : seasons[season].size();
        for (std::size_t event = 0; event < kept; ++event) {
            seasons[season][event].ClearLeaderboard();
        }
    }
}

void VersionSteps::Migrate_1230(PlayerDataContainer& data) {
    data.Profile.lastSync = std::max(data.Profile.lastUpload, data.Profile.lastDownload);
    // Finished series stay known through completedVSGames; only their race details go.
    for (std::int32_t carId : data.Games.completedVSGames) {
        data.Games.vsGames.erase(carId);
    }
}

void VersionSteps::Migrate_1260(PlayerDataContainer& data) {
    MigrateLanguage(data.Settings);
    // There is no English test here, so a device set to this language switches the player whatever
    // was stored.
    ChooseDeviceLanguage(data.Settings, {"TR"});
}

void VersionSteps::Migrate_1300(PlayerDataContainer& data) {
    if (data.Games.careerGames.empty()) {
        return;
    }
    std::vector<CareerEventData>& last = data.Games.careerGames.back();
    // Of four records the first three are marked and the last keeps its state. Adding 1 on the
    // left, rather than subtracting on the right, keeps an empty season from wrapping.
    for (std::size_t event = 0; event + 1 < last.size(); ++event) {
        last[event].completed = true;
    }
}

void VersionSteps::Migrate_1330(PlayerDataContainer& data) {
    const auto completed = static_cast<std::int32_t>(data.Games.completedVSGames.size());
    // Each finished series gives 3 ranks and each five races of an open one give 1: 4 finished and
    // one open at race 12 make 12 + 2 = 14. It relies on Migrate_1230 having removed finished
    // series from vsGames, or they would count twice.
    std::int32_t rank = 3 * completed;
    std::int32_t races = 0;
    for (const auto& [carId, game] : data.Games.vsGames) {
        rank += game.RaceInd() > 0 ? game.RaceInd() / 5 : 0;
        races += static_cast<std::int32_t>(game.summaries.size());
    }
    // Capped, but a rank already above the cap is kept: the migration never takes rank away.
    data.Profile.rank = std::max(data.Profile.rank, std::min(rank, MaxMigratedRank));
    // A finished series counts as 15 races, an open one by its summaries.
    data.Metric.rakipliPlayed = 15 * completed + races;
}

void VersionSteps::Migrate_1420(PlayerDataContainer& data) {
    constexpr std::size_t BodyPart = 3;
    for (auto& [carId, car] : data.Cars.cars) {
        const float bodyCondition = car.parts.size() > BodyPart ? car.parts[BodyPart].value : 0.0f;
        const float r = engine::Random::Shared().Range(0.85f, 1.0f);
        // Dirt is what the body lacks to 100 after a random cut: condition 80 with r = 0.9 gives
        // 100 - 72 = 28. A body at exactly 100 skips the cut and stays clean; a car without that
        // part counts as 0 and gets full dirt.
        car.dirt = bodyCondition == 100.0f
                       ? 0
                       : static_cast<std::uint8_t>(std::clamp(100 - RoundHalfEven(r * bodyCondition), 0, 100));
    }
}

void VersionSteps::Migrate_1340(PlayerDataContainer& data) {
    MigrateLanguage(data.Settings);
    ChooseDeviceLanguage(data.Settings, {"PT"});
}

void VersionSteps::FixCareerData(PlayerDataContainer& data) {
    RepairCurrentCareerEvent(data, &CareerEventData::FixData);
}

void VersionSteps::MigrateLuckyTimeSpins(PlayerDataContainer& data) {
    // Without records the stored total is kept instead of being set to 0.
    if (data.Cars.luckyTimeData.empty()) {
        return;
    }
    data.Cars.ltSpinnedNum = 0;
    for (const auto& [carId, spins] : data.Cars.luckyTimeData) {
        data.Cars.ltSpinnedNum += spins.spinned;
    }
}

void VersionSteps::ClearGameData(PlayerDataContainer& data) {
    std::vector<std::vector<CareerEventData>>& seasons = data.Games.careerGames;
    for (std::size_t season = 0; season < seasons.size(); ++season) {
        for (CareerEventData& event : seasons[season]) {
            // Open events of the current season keep their data; those of seasons already passed
            // are cleared even when not marked completed.
            if (event.completed || static_cast<std::int32_t>(season) < data.Games.completedSeasons) {
                event.Clear();
            }
        }
    }
    // The race index of each game is saved before the games are dropped. With no games left, the
    // indices already in vsRaces must survive, hence the test.
    if (!data.Games.vsGames.empty()) {
        data.Games.vsRaces.clear();
        for (const auto& [carId, game] : data.Games.vsGames) {
            if (!data.Games.vsRaces.contains(carId)) {
                data.Games.vsRaces[carId] = game.RaceInd();
            }
        }
        data.Games.vsGames.clear();
    }
    for (auto& [carId, game] : data.Games.bonusGames) {
        // Stars are taken from the summaries in race order before those are cleared; RaceInd of a
        // bonus game counts these stars.
        game.stars.clear();
        for (const RaceSummary& race : game.summaries) {
            game.stars.push_back(race.stars);
        }
        game.summaries.clear();
    }
    data.Profile.ipLog.clear();
}

void VersionSteps::MigrateLanguage(PlayerSettingsData& settings) {
    settings.language = LocalizationServices::GetLangCodeFromVal(settings.language);
    // Any other language is the player's own choice and is left alone.
    if (!IsEnglish(settings)) {
        return;
    }
    // Passing the full list as the accepted codes leaves the game's offer as the only limit.
    ChooseDeviceLanguage(settings, LocalizationServices::Current().Languages());
}
