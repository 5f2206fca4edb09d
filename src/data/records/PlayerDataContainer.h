#pragma once

#include "data/records/PlayerAdData.h"
#include "data/records/PlayerBugReports.h"
#include "data/records/PlayerCarsData.h"
#include "data/records/PlayerCollectionsData.h"
#include "data/records/PlayerDailyRewardsData.h"
#include "data/records/PlayerGameData.h"
#include "data/records/PlayerInventoryData.h"
#include "data/records/PlayerLogData.h"
#include "data/records/PlayerMessages.h"
#include "data/records/PlayerMetricData.h"
#include "data/records/PlayerMiscData.h"
#include "data/records/PlayerProfileData.h"
#include "data/records/PlayerRewardsData.h"
#include "data/records/PlayerSettingsData.h"
#include "engine/core/JsonFwd.h"

// All of the player's saved state: one record per area of the game, written and read whole.
class PlayerDataContainer {
public:
    PlayerProfileData Profile;
    PlayerInventoryData Inventory;
    PlayerCarsData Cars;
    PlayerSettingsData Settings;
    PlayerMiscData Misc;
    PlayerMetricData Metric;
    PlayerCollectionsData Collection;
    PlayerAdData Ads;
    PlayerGameData Games;
    PlayerRewardsData Rewards;
    // The daily-reward claims of older files; only the save-data migration reads them.
    PlayerDailyRewardsData Obselete_DailyRewards;
    PlayerBugReports Bugs;
    PlayerMessages Messages;
    PlayerLogData Log;

    // First-run set-up of a container that was not read from a file: the inventory's initial tank and balances.
    void Init();
    // The profile reset: progress, wallet, garage, games, rewards, metrics and collections start again; options
    // keep the player's choices except the controls, which return to buttons with the driving aids on. Ads, the old
    // daily rewards, bug reports, messages and the log stay. The caller writes the result at once.
    void Reset();
    // A copy of the saved state for a write on the worker thread. The catalogue caches, which are not saved and
    // belong to the main thread, stay behind.
    PlayerDataContainer SavedCopy() const;

    template <typename Self, typename Visit> static void Fields(Self& self, Visit& visit) {
        visit("Profile", self.Profile);
        visit("Inventory", self.Inventory);
        visit("Cars", self.Cars);
        visit("Settings", self.Settings);
        visit("Misc", self.Misc);
        visit("Metric", self.Metric);
        visit("Collection", self.Collection);
        visit("Ads", self.Ads);
        visit("Games", self.Games);
        visit("Rewards", self.Rewards);
        visit("Obselete_DailyRewards", self.Obselete_DailyRewards);
        visit("Bugs", self.Bugs);
        visit("Messages", self.Messages);
        visit("Log", self.Log);
    }
    friend void to_json(engine::Json& json, const PlayerDataContainer& record);
    // A stored container that is not an object is a damaged file, not an empty one.
    friend void from_json(const engine::Json& json, PlayerDataContainer& record);
};
