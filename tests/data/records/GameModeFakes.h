#pragma once

#include "data/records/ICareerSeason.h"
#include "data/records/IEvent.h"
#include "data/records/IVSGame.h"
#include "data/services/LeaderboardServices.h"

#include <cstdint>
#include <vector>

namespace data_test {

class FakeCareerEvent : public ICareerEvent {
public:
    std::int32_t LayoutIndex() const override { return layoutIndex; }
    std::vector<Race> RaceTracks() const override { return races; }
    std::vector<Currency> PrepareRewards() const override { return rewards; }
    std::int32_t GetRequiredCarLevel() const override { return requiredCarLevel; }
    int LeaderboardEntryNum() const override { return entryNum; }

    std::int32_t layoutIndex = 0;
    std::vector<Race> races;
    std::vector<Currency> rewards;
    std::int32_t requiredCarLevel = 0;
    // Passed on as the participant count when a career board is made, so a test can change it to
    // check the size.
    int entryNum = 8;
};

// A season whose events all sit at the season's index.
class FakeCareerSeason : public ICareerSeason {
public:
    explicit FakeCareerSeason(int index, int eventCount = 3) : index(index), events(eventCount) {
        for (FakeCareerEvent& ev : events) {
            ev.layoutIndex = index;
        }
    }

    int GetIndex() const override { return index; }
    int GetEventsNum() const override { return static_cast<int>(events.size()); }
    // The pointer leads into the events vector, so resizing that vector makes it invalid. An index
    // outside the vector gives null.
    const ICareerEvent* GetEvent(int eventInd) const override {
        return eventInd >= 0 && eventInd < GetEventsNum() ? &events[eventInd] : nullptr;
    }
    // One car answers for all events of the season; -1 means that none is chosen.
    std::int32_t GetEventCarId(int eventInd) const override {
        (void)eventInd;
        return eventCarId;
    }

    int index;
    std::vector<FakeCareerEvent> events;
    std::int32_t eventCarId = -1;
};

class FakeEvent : public IEvent {
public:
    std::int32_t Id() const override { return id; }
    std::int32_t GetEventCarId() const override { return carId; }
    std::int32_t GetRequiredCarLevel() const override { return requiredCarLevel; }

    std::int32_t id = 7;
    std::int32_t carId = -1;
    std::int32_t requiredCarLevel = 0;
};

class FakeVSGame : public IVSGame {
public:
    FakeVSGame(std::int32_t carId, int racesNum) : carId(carId), racesNum(racesNum) {}
    std::int32_t CarId() const override { return carId; }
    int GetRacesNum() const override { return racesNum; }

    std::int32_t carId;
    int racesNum;
};

// Makes boards for the required car level of the event they are made for, and counts them.
class FakeLeaderboards : public LeaderboardServices {
public:
    // The event must exist, because its pointer is used without a check; callers have to rule out
    // a null event first. The participants are blank entries, as many as count asks for.
    Leaderboard Create(const ICareerSeason& season, int eventInd, int count) override {
        ++created;
        Leaderboard board;
        board.scoresSetted = false;
        board.requiredCarLevel = season.GetEvent(eventInd)->GetRequiredCarLevel();
        board.participants.resize(count);
        return board;
    }
    Leaderboard Create(const IEvent& event) override {
        ++created;
        Leaderboard board;
        board.scoresSetted = false;
        board.eventId = event.Id();
        board.requiredCarLevel = event.GetRequiredCarLevel();
        return board;
    }
    // Takes the first participant as the best one, without comparing scores. A board with no
    // participants gives 0, but a race index past that participant's scores throws.
    std::int32_t GetBestScoreForRace(const Leaderboard& board, int raceInd) override {
        return board.participants.empty() ? 0 : board.participants.front().scores.at(raceInd);
    }

    // Goes up in both Create methods, so 0 proves that a saved board was reused.
    int created = 0;
};

} // namespace data_test
