#pragma once

#include "engine/tasks/Task.h"

#include <cstdint>
#include <string_view>
#include <vector>

class PlayerCarsData;
class PlayerDataContainer;
class PlayerProfileData;
class PlayerSettingsData;

// Brings a save written by an older version of the game up to date, once per new application version: a chain of
// version steps from the first one newer than the save onwards. Saves of version 872 or older are reset after
// telling the player.
//
// The running version is recorded only after every step succeeded, and a step that fails takes the whole chain back
// to the data as loaded, so it is tried again at the next start on the same data; the migrated data is written at
// once, whatever the save throttle says.
class SaveMigration {
public:
    // Saves of this version or older are reset instead of converted.
    static constexpr std::int32_t ResetVersion = 872;
    static constexpr const char* ResetTitleKey = "Dialog.Title.MigrationReset";
    static constexpr const char* ResetMessageKey = "Dialog.Msg.MigrationReset";
    static constexpr const char* ResetButtonKey = "Button.CONTINUE";

    // The version number of the running application.
    static std::int32_t CurrentVersion();

    // Converts the float versions of older files once, then answers whether the running version is not recorded.
    static bool ShouldMigrate(PlayerProfileData& profile);
    static bool ShouldMigrate();

    // Migrates the live database's save; true when it was migrated or reset. A step that throws ends the task with
    // the error (logged), with the data as loaded and the running version not recorded.
    static engine::Task<bool> Migrate();

    // The names of the steps a save of this version runs, in order.
    static std::vector<std::string_view> StepsFor(std::int32_t saveVersion);
    // Runs those steps on the container.
    static void RunChain(PlayerDataContainer& data, std::int32_t saveVersion);

    // The touch control scheme from the steering control and auto throttle.
    static void FixControls(PlayerSettingsData& settings);
    // Garage points counted again from the owned cars and their upgrades, then the level-up check.
    static void MigrateGarageLevel(PlayerCarsData& cars);
    static void MigrateGarageLevel();

    static constexpr std::int32_t OwnedCarPoints = 180;
    static constexpr std::int32_t UpgradePoints = 60;

private:
    static engine::Task<bool> ResetVeryOldData();
};
