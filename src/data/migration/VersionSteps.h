#pragma once

#include <cstdint>

class PlayerDataContainer;

// The version steps that bring an older save up to date, each named after the first version that no longer needs
// it. Each step works on the container it is given and skips what that container lacks.
class VersionSteps {
public:
    static void Migrate_0_900(PlayerDataContainer& data);
    static void Migrate_0_910(PlayerDataContainer& data);
    static void Migrate_0_950(PlayerDataContainer& data);
    static void Migrate_0_960(PlayerDataContainer& data);
    static void Migrate_1000(PlayerDataContainer& data);
    static void Migrate_1010(PlayerDataContainer& data);
    static void Migrate_1040(PlayerDataContainer& data);
    static void Migrate_1200(PlayerDataContainer& data);
    static void Migrate_1230(PlayerDataContainer& data);
    static void Migrate_1300(PlayerDataContainer& data);
    static void Migrate_1330(PlayerDataContainer& data);
    static void Migrate_1420(PlayerDataContainer& data);
    // The sum of the spins played over all bonus-spin records.
    static void MigrateLuckyTimeSpins(PlayerDataContainer& data);
    static void ClearGameData(PlayerDataContainer& data);

    // The highest rank the versus history can give.
    static constexpr std::int32_t MaxMigratedRank = 66;
};
