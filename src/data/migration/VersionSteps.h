#pragma once

#include <cstdint>

class PlayerDataContainer;
class PlayerSettingsData;

// The version steps that bring an older save up to date, each named after the first version that no longer needs
// it. Each step works on the container it is given and skips what that container lacks.
class VersionSteps {
public:
    static void Migrate_0_900(PlayerDataContainer& data);
    static void Migrate_0_910(PlayerDataContainer& data);
    // Once the save that Migrate_0_910 moved the old leaderboard files into is written, the files go: deleted any
    // earlier, a failed step or a crash before the write would lose the boards.
    static void DeleteLegacyLeaderboards(const PlayerDataContainer& data);
    static void Migrate_0_950(PlayerDataContainer& data);
    static void Migrate_0_960(PlayerDataContainer& data);
    static void Migrate_1000(PlayerDataContainer& data);
    static void Migrate_1010(PlayerDataContainer& data);
    static void Migrate_1020(PlayerDataContainer& data);
    static void Migrate_1040(PlayerDataContainer& data);
    static void Migrate_1100(PlayerDataContainer& data);
    static void Migrate_1110(PlayerDataContainer& data);
    static void Migrate_1130(PlayerDataContainer& data);
    static void Migrate_1200(PlayerDataContainer& data);
    static void Migrate_1230(PlayerDataContainer& data);
    static void Migrate_1260(PlayerDataContainer& data);
    static void Migrate_1300(PlayerDataContainer& data);
    static void Migrate_1330(PlayerDataContainer& data);
    static void Migrate_1420(PlayerDataContainer& data);
    // Not in the chain: the language step of a version that shipped without it.
    static void Migrate_1340(PlayerDataContainer& data);
    // The current career event's record repaired against its event's races.
    static void FixCareerData(PlayerDataContainer& data);
    // The sum of the spins played over all bonus-spin records.
    static void MigrateLuckyTimeSpins(PlayerDataContainer& data);
    static void ClearGameData(PlayerDataContainer& data);

    // The stored language as a code (older saves kept its name); an English player gets the device's language
    // when the game offers it.
    static void MigrateLanguage(PlayerSettingsData& settings);

    // The highest rank the versus history can give.
    static constexpr std::int32_t MaxMigratedRank = 66;
    // The starting balances and loans of the tutorial race in the oldest versions.
    static constexpr std::int32_t TutorialCash = 40000;
    static constexpr std::int32_t TutorialGold = 50;
    static constexpr std::int32_t TutorialCredits = 10;
};
