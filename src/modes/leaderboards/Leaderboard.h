#pragma once

#include "data/records/CarGroup.h"
#include "data/records/Leaderboard.h"
#include "data/records/LeaderboardEntry.h"
#include "engine/storage/SaveFileSettings.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Module::Core {

class CareerSeason;
class Event;
class IEvent;

// The rules of a saved event leaderboard: the player and generated opponents, each with one score per race. It
// generates the field around the player's recorded bests or the tracks' targets, records the player race by race,
// ranks and lists races and totals, supplies each race's field and eliminates between career races. It works on
// the record it is given; every query rebuilds its answer.
class Leaderboard {
public:
    static constexpr const char* KEY = "s";
    static constexpr std::int32_t PlayerId = 1000;
    static constexpr std::uint8_t DefaultLiveryId = 2;
    // The entry of a race an opponent no longer drives.
    static constexpr std::int32_t Eliminated = -1;

    explicit Leaderboard(::Leaderboard& board) : board(board) {}

    // A career event's new board: made for its current car level and score type, then filled.
    static ::Leaderboard Create(CareerSeason& season, int eventInd, int entryNum);
    // A timed event's new board: made for the player's car level and the event's score type, then filled.
    static ::Leaderboard Create(Event& event);
    // Generates the player row and the opponents with all their scores; a group without cars leaves it empty.
    void SetScores(Cars::CarGroup carGroup, IEvent& event);

    int EntryNum() const { return static_cast<int>(board.participants.size()); }
    bool IsEmpty() const { return board.participants.empty(); }
    EventParticipant* GetPlayer() const;
    // Puts the player's score of the race, and its car, on the board; a board without a player gains one.
    void AddPlayerScore(int raceInd, std::int32_t score, const std::string& car);
    // Takes the worst of each window of `group` active racers out after the race, `eliminateCount` times; answers
    // who went. The player's own entries stay.
    std::vector<EventParticipant> Eliminate(int raceInd, int group, int eliminateCount);
    // The participants still in the event at the race, in board order.
    std::vector<EventParticipant*> GetActiveRacers(int raceInd) const;
    // The field of the race, at most `count`, in board order: those not eliminated before it.
    std::vector<EventParticipant> GetParticipants(int raceInd, int count) const;
    // The best real score of the race; 0 when nobody has one.
    std::int32_t GetBestScoreForRace(int raceInd) const;
    // One race: sorted best first, or unsorted (the ranking columns) without those eliminated before it.
    std::vector<LeaderboardEntry> GetLeaderboardForRace(int raceInd, bool sort = true) const;
    // The totals over the first `raceIndLimit` races (all for a negative limit), best first.
    std::vector<LeaderboardEntry> SortLeaderboard(int raceIndLimit) const;
    // The player's 1-based place on the race; EntryNum without a player or entry.
    int GetPlayerRank(int raceInd) const;
    // The player's 1-based place over the first races; -1 without a player.
    int GetRankForRace(int racesNum) const;
    std::int32_t GetPlayerTotalScore() const;
    // The localization key of the score column.
    std::string ScoreType2Str() const;

    // The legacy per-event board files, plain and encrypted.
    static engine::SaveFileSettings SaveFileSettings(std::int32_t eventId);
    static engine::SaveFileSettings SaveFileSettingsEncrypted(std::int32_t eventId);

private:
    // The entry as its listing shows it.
    LeaderboardEntry EntryOf(const EventParticipant& participant, std::int32_t score, std::string scoreStr) const;
    std::string ScoreText(std::int32_t score) const;
    // Best first: ascending, reversed on a Drift board; eliminated opponents after the others.
    void Order(std::vector<LeaderboardEntry>& entries, const std::vector<bool>& eliminated) const;

    ::Leaderboard& board;
};

} // namespace Module::Core
