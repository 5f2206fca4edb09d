/*
 * Brings a loaded save up to the running version. The highest version in the save's history
 * selects the steps, which run in table order on the live data; the control scheme and garage
 * level are then derived from the result and the save is written at once. Very old saves are reset
 * instead, with a message to the player. A failing step puts the loaded data back, and files that
 * a step replaced are cleaned up only after a successful write.
 */
#include "data/migration/SaveMigration.h"

#include "data/PlayerDB.h"
#include "data/migration/VersionSteps.h"
#include "data/records/PlayerCarsData.h"
#include "data/records/PlayerDataContainer.h"
#include "data/records/PlayerProfileData.h"
#include "data/records/PlayerSettingsData.h"
#include "data/services/CarCatalogueServices.h"
#include "data/services/MigrationDialogServices.h"
#include "data/services/ProgressionServices.h"
#include "engine/core/Log.h"
#include "engine/device/Application.h"
#include "engine/tasks/Awaiters.h"
#include "foundation/input/SteeringControl.h"
#include "foundation/utils/ParseUtil.h"

#include <exception>
#include <string>

namespace {

using OstrelLib::Utils::ParseUtil;

struct ChainStep {
    // The step runs for saves older than this version.
    std::int32_t before;
    std::string_view name;
    void (*run)(PlayerDataContainer&);
    // Cleans up what the step replaced, once the migrated save is written.
    void (*afterWrite)(const PlayerDataContainer&) = nullptr;
};

// The three last steps share this limit and so run together; raising it makes them run again for
// saves below the new value.
constexpr std::int32_t TailVersion = 1450;

// Rows run in the order they stand, without sorting, so a new step belongs where its input is
// ready. A save of 1400 runs the 1420 step and the three last ones; a save of 1420 runs only those
// three.
constexpr ChainStep Chain[] = {
    {900, "Migrate_0_900", VersionSteps::Migrate_0_900},
    {910, "Migrate_0_910", VersionSteps::Migrate_0_910, VersionSteps::DeleteLegacyLeaderboards},
    {950, "Migrate_0_950", VersionSteps::Migrate_0_950},
    {960, "Migrate_0_960", VersionSteps::Migrate_0_960},
    {1000, "Migrate_1000", VersionSteps::Migrate_1000},
    {1010, "Migrate_1010", VersionSteps::Migrate_1010},
    {1020, "Migrate_1020", VersionSteps::Migrate_1020},
    {1040, "Migrate_1040", VersionSteps::Migrate_1040},
    {1100, "Migrate_1100", VersionSteps::Migrate_1100},
    {1110, "Migrate_1110", VersionSteps::Migrate_1110},
    {1130, "Migrate_1130", VersionSteps::Migrate_1130},
    {1200, "Migrate_1200", VersionSteps::Migrate_1200},
    {1230, "Migrate_1230", VersionSteps::Migrate_1230},
    {1260, "Migrate_1260", VersionSteps::Migrate_1260},
    {1300, "Migrate_1300", VersionSteps::Migrate_1300},
    {1330, "Migrate_1330", VersionSteps::Migrate_1330},
    {1420, "Migrate_1420", VersionSteps::Migrate_1420},
    {TailVersion, "FixCareerData", VersionSteps::FixCareerData},
    {TailVersion, "MigrateLuckyTimeSpins", VersionSteps::MigrateLuckyTimeSpins},
    {TailVersion, "ClearGameData", VersionSteps::ClearGameData},
};

// Writes now: the migrated data must not wait for the save throttle (a quit in between would lose it). True when
// it is on disk.
bool WriteNow(const std::string& location) {
    // The flush is tried only when the save reported no error.
    return PlayerDB::Save(true, location) == PlayerDB::Error::None &&
           PlayerDB::Flush(location) == PlayerDB::Error::None;
}

// The steps a save of this version runs, in chain order.
std::vector<const ChainStep*> StepsOf(std::int32_t saveVersion) {
    // The pointers refer to the constant table and stay valid after the return.
    std::vector<const ChainStep*> steps;
    for (const ChainStep& step : Chain) {
        if (saveVersion < step.before) {
            steps.push_back(&step);
        }
    }
    return steps;
}

} // namespace

std::int32_t SaveMigration::CurrentVersion() {
    return ParseUtil::ParseInt(engine::Application::Version());
}

bool SaveMigration::ShouldMigrate(PlayerProfileData& profile) {
    // Older saves kept their versions as floats. They are converted only while the integer history
    // is empty, zeros are dropped, and the float list is then cleared, so this happens once.
    if (!profile.appVersionHistory.empty() && profile.versionHistory.empty()) {
        for (float version : profile.appVersionHistory) {
            if (version != 0.0f) {
                profile.versionHistory.insert(ParseUtil::ParseInt(version));
            }
        }
        profile.appVersionHistory.clear();
    }
    // This looks for the exact version, so a save from a newer one also answers true; the
    // migration itself then finds no upgrade to write.
    return profile.versionHistory.empty() || !profile.versionHistory.contains(CurrentVersion());
}

bool SaveMigration::ShouldMigrate() {
    return ShouldMigrate(PlayerDB::User());
}

std::vector<std::string_view> SaveMigration::StepsFor(std::int32_t saveVersion) {
    std::vector<std::string_view> names;
    for (const ChainStep* step : StepsOf(saveVersion)) {
        names.push_back(step->name);
    }
    return names;
}

void SaveMigration::RunChain(PlayerDataContainer& data, std::int32_t saveVersion) {
    // An exception from a step leaves the data half changed; restoring it is up to the caller.
    for (const ChainStep* step : StepsOf(saveVersion)) {
        step->run(data);
    }
}

void SaveMigration::FixControls(PlayerSettingsData& settings) {
    const bool automatic = settings.autoThrottle;
    switch (settings.steeringControl) {
    case SteeringControl::Buttons:
        settings.control = automatic ? ControlScheme::ButtonsAuto : ControlScheme::ButtonsManual;
        break;
    case SteeringControl::Tilt:
        settings.control = automatic ? ControlScheme::TiltAuto : ControlScheme::TiltManual;
        break;
    case SteeringControl::Wheel:
        settings.control = automatic ? ControlScheme::WheelAuto : ControlScheme::WheelManual;
        break;
    // Any other steering ends as the gamepad scheme, whatever the throttle setting.
    default:
        settings.control = ControlScheme::Gamepad;
        break;
    }
}

void SaveMigration::MigrateGarageLevel(PlayerCarsData& cars) {
    if (cars.cars.empty()) {
        return;
    }
    CarCatalogueServices& catalogue = CarCatalogueServices::Current();
    std::int32_t points = 0;
    for (const auto& [carId, car] : cars.cars) {
        if (catalogue.GetCar(carId) == nullptr) {
            continue;
        }
        // Upgrades count for catalogue cars even when the car is not owned.
        points += catalogue.IsOwned(carId) ? OwnedCarPoints : 0;
        points += UpgradePoints * car.upgradedNum;
    }
    // Cleared first so that the points replace the old total; otherwise a repeated call would add
    // them twice.
    cars.garagePts = 0;
    cars.totalGaragePts = 0;
    cars.AddGaragePts(static_cast<std::int16_t>(points));
    cars.CheckGarageLevelUp();
}

void SaveMigration::MigrateGarageLevel() {
    MigrateGarageLevel(PlayerDB::Cars());
}

engine::Task<bool> SaveMigration::ResetVeryOldData() {
    PlayerDB::ResetData();
    PlayerProfileData& profile = PlayerDB::User();
    // Recorded after the reset, so that the version is in the data written below and the next
    // start does not ask for a migration again.
    profile.versionHistory.insert(CurrentVersion());
    profile.AddDevice();
    profile.dataDeletedTime = 0;
    profile.dataDeletedDevice.clear();
    WriteNow("Migrate < 873");
    MigrationDialogServices::Current().ShowConfirmation(ResetTitleKey, ResetMessageKey, ResetButtonKey);
    // The task stays suspended until the player has closed the message.
    engine::WaitUntil closed([] { return !MigrationDialogServices::Current().IsPopupDisplayed(); });
    co_await closed;
    co_return true;
}

engine::Task<bool> SaveMigration::Migrate() {
    if (!PlayerDB::DataLoaded()) {
        co_return false;
    }
    PlayerProfileData& profile = PlayerDB::User();
    const std::int32_t current = CurrentVersion();
    // A save without any history is taken as one of the current version, which also ensures that
    // the lookup below has an element.
    if (profile.versionHistory.empty()) {
        profile.versionHistory.insert(current);
    }
    const std::int32_t saved = *profile.versionHistory.rbegin();
    if (saved < current) {
        // Cached results may stem from the data before the steps, so they are dropped before any
        // step asks for them.
        ProgressionServices::Current().ResetModeCache();
        CarCatalogueServices::Current().ResetCache();
        ProgressionServices::Current().ResetCarPartCache();
    }
    if (saved <= ResetVersion) {
        co_return co_await ResetVeryOldData();
    }
    // A step that fails leaves the data as it was loaded: a half-migrated container would be written by the next
    // save and migrated again from the same version at the next start.
    const PlayerDataContainer loaded = PlayerDB::Data();
    try {
        RunChain(PlayerDB::Data(), saved);
        FixControls(PlayerDB::Settings());
    } catch (const std::exception& error) {
        engine::Log::Error("The save-data migration from version {} failed: {}", saved, error.what());
        PlayerDB::Data() = loaded;
        CarCatalogueServices::Current().ResetCache();
        // Thrown on before the current version is recorded below, so a save with an older history
        // still counts as unmigrated.
        throw;
    }
    profile.versionHistory.insert(current);
    // The control scheme has been derived by now, but a save of this or a newer version needs no
    // garage recount and no immediate write.
    if (saved >= current) {
        engine::Log::Info("NO NEED MIGRATION!");
        co_return false;
    }
    // Counted after the chain, from the cars as the steps left them.
    MigrateGarageLevel();
    // If the write fails, the old files stay, since the save on disk still needs them when the
    // migration runs again.
    if (WriteNow("Migrate@PlayerDB")) {
        for (const ChainStep* step : StepsOf(saved)) {
            if (step->afterWrite != nullptr) {
                step->afterWrite(PlayerDB::Data());
            }
        }
    }
    engine::Log::Info("MIGRATED!");
    co_return true;
}
