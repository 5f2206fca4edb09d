#pragma once

#include "data/records/BonusGameData.h"
#include "data/records/CarGroup.h"
#include "data/records/CareerEventData.h"
#include "data/records/EventData.h"
#include "data/records/JackpotReward.h"
#include "data/records/OrderedMap.h"
#include "data/records/PendingTryCar.h"
#include "data/records/RecordIo.h"
#include "data/records/VSGameData.h"

#include <cstdint>
#include <deque>
#include <set>
#include <string>
#include <vector>

// The event slots of an event layout.
enum class EventSlotType : std::uint8_t {
    Championship_1 = 0,
    Championship_2 = 1,
    DriftTournament = 2,
    Daily = 3,
    Rallycross_1 = 4,
    Endurance = 5,
    Rallycross_2 = 6,
};

// Progress in the bonus games, the career seasons, the timed events and the versus series, and the try-car orders
// waiting for payment.
class PlayerGameData {
public:
    // Bonus car id -> progress.
    OrderedMap<std::int32_t, BonusGameData> bonusGames;
    std::vector<std::int32_t> completedBonusGames;
    bool pathToGloryPlayed = false;
    // Also the index of the current season.
    std::int32_t completedSeasons = 0;
    std::deque<JackpotReward> seasonJackpotRewards;
    // Per season index, per event index.
    std::vector<std::vector<CareerEventData>> careerGames;
    std::int32_t currentEventLayoutId = 0;
    // Event id -> record.
    OrderedMap<std::int32_t, EventData> eventData;
    // Event slot -> event id.
    OrderedMap<EventSlotType, std::int32_t> highlightNewEvents;
    // Event id -> car ids unlocked for that event.
    OrderedMap<std::int32_t, std::vector<std::int32_t>> unlockedCarsForEvent;
    // Purchase token -> order.
    OrderedMap<std::string, PendingTryCar> pendingTryCarOrders;
    std::int32_t lastVsChapterIndex = -1;
    // Car groups whose versus races are unlocked.
    std::set<std::uint8_t> unlVsGrps;
    // Versus records of older versions; only the save-data migration reads them.
    OrderedMap<std::int32_t, VSGameData> vsGames;
    // Car id -> versus races played.
    OrderedMap<std::int32_t, std::int32_t> vsRaces;
    std::vector<std::int32_t> completedVSGames;

    // The versus races of the car group are unlocked.
    bool IsCarGroupUnlocked(Module::Cars::CarGroup group) const {
        return unlVsGrps.contains(static_cast<std::uint8_t>(group));
    }
    // The saved events of a career season; null for a season out of range.
    const std::vector<CareerEventData>* GetCareerSeasonData(int season) const {
        if (season < 0 || season >= static_cast<int>(careerGames.size())) {
            return nullptr;
        }
        return &careerGames[season];
    }

    template <typename Self, typename Visit> static void Fields(Self& self, Visit& visit) {
        visit("bonusGames", self.bonusGames);
        visit("completedBonusGames", self.completedBonusGames);
        visit("pathToGloryPlayed", self.pathToGloryPlayed);
        visit("completedSeasons", self.completedSeasons);
        visit("seasonJackpotRewards", self.seasonJackpotRewards);
        visit("careerGames", self.careerGames);
        visit("currentEventLayoutId", self.currentEventLayoutId);
        visit("eventData", self.eventData);
        visit("highlightNewEvents", self.highlightNewEvents);
        visit("unlockedCarsForEvent", self.unlockedCarsForEvent);
        visit("pendingTryCarOrders", self.pendingTryCarOrders);
        visit("lastVsChapterIndex", self.lastVsChapterIndex);
        visit("unlVsGrps", self.unlVsGrps);
        visit("vsGames", self.vsGames);
        visit("vsRaces", self.vsRaces);
        visit("completedVSGames", self.completedVSGames);
    }
    friend void to_json(engine::Json& json, const PlayerGameData& record) { RecordIo::Write(json, record); }
    friend void from_json(const engine::Json& json, PlayerGameData& record) { RecordIo::Read(json, record); }
};
