/*
 * Builds the score board of an event and answers questions about it. Create fills in the event's
 * data and SetScores adds generated opponents with the player in front; the object itself only
 * works on a board held elsewhere, so even const methods hand out pointers into it. A racer who is
 * out carries the Eliminated mark in the score list, and the listings, best score and next field
 * all read that mark. Order puts the listings in sequence, and the rank methods look up the
 * player's place in them. Drift ranks high scores first, the other score types low ones.
 */
#include "modes/leaderboards/Leaderboard.h"

#include "cars/catalogue/Car.h"
#include "cars/catalogue/CarDB.h"
#include "cars/catalogue/CarLivery.h"
#include "data/PlayerDB.h"
#include "data/migration/LegacyLeaderboards.h"
#include "data/records/PlayerMetricData.h"
#include "data/records/PlayerProfileData.h"
#include "engine/core/Log.h"
#include "foundation/utils/MathUtil.h"
#include "modes/career/CareerSeason.h"
#include "modes/events/Event.h"
#include "modes/extra/Avatars.h"
#include "modes/extra/UName.h"
#include "modes/leaderboards/LeaderboardScores.h"
#include "ui/localization/StringUtil.h"
#include "ui/localization/Strings.h"
#include "ui/localization/Utils.h"

#include <algorithm>

namespace Module::Core {

namespace {

// Score lists may be shorter than the race index. A negative index also answers false, which lets
// callers ask about raceInd - 1 for race 0.
bool HasEntry(const EventParticipant& participant, int raceInd) {
    return raceInd >= 0 && raceInd < static_cast<int>(participant.scores.size());
}

bool EliminatedAt(const EventParticipant& participant, int raceInd) {
    return HasEntry(participant, raceInd) && participant.scores[raceInd] == Leaderboard::Eliminated;
}

} // namespace

::Leaderboard Leaderboard::Create(CareerSeason& season, int eventInd, int entryNum) {
    ::Leaderboard made;
    CareerEvent* ev = season.GetEvent(eventInd);
    // An unknown event gives back a default board with no participants.
    if (ev == nullptr) {
        return made;
    }
    made.eventId = eventInd;
    made.requiredCarLevel = ev->GetRequiredCarLevel();
    made.scoreType = static_cast<std::uint8_t>(ev->GetScoreType());
    // A negative count is raised to 0 first, since cast to size_t it would ask for an enormous
    // reservation.
    made.participants.reserve(static_cast<std::size_t>(std::max(entryNum, 0)));
    made.scoresSetted = false;
    // The temporary wrapper writes straight into made. The score type must be set by now, because
    // SetScores reads it from the board.
    Leaderboard(made).SetScores(ev->carGroup, *ev);
    return made;
}

::Leaderboard Leaderboard::Create(Event& event) {
    ::Leaderboard made;
    made.eventId = event.id;
    made.requiredCarLevel = event.GetRequiredCarLevel();
    made.scoreType = static_cast<std::uint8_t>(event.GetScoreType());
    made.participants.reserve(static_cast<std::size_t>(event.LeaderboardEntryNum()));
    made.scoresSetted = false;
    Leaderboard(made).SetScores(event.carGroup, event);
    return made;
}

// Adds to the participants already there, so it is meant for a fresh board. Without cars in the
// group it returns early and the board gets no opponents and no player either.
void Leaderboard::SetScores(Cars::CarGroup carGroup, IEvent& event) {
    const Cars::CarDB::CarList* cars = Cars::CarDB::GetCarsByGroup(carGroup);
    if (cars == nullptr || cars->empty()) {
        engine::Log::Error("arabalar yok");
        return;
    }
    LeaderboardScores scores(static_cast<ScoreType>(board.scoreType), carGroup, event);
    const int count = event.LeaderboardEntryNum();
    // All names are drawn in one go, one slot per entry. The last slot stays unused, as the player
    // takes that place.
    std::vector<Opponent> identities(static_cast<std::size_t>(std::max(count, 0)));
    UName::GetMultiple(identities);
    const std::int32_t playerLevel = PlayerDB::User().Level();
    int premiumBudget = static_cast<int>(LeaderboardScores::PremiumShare * static_cast<float>(count));
    // One entry is kept for the player: a count of 10 gives 9 opponents with ids 1 to 9, and a
    // count of 0 or 1 leaves the player alone.
    for (int opponent = 0; opponent + 1 < count; ++opponent) {
        EventParticipant participant;
        if (premiumBudget >= 0) {
            participant.premium = LeaderboardScores::CanBePremium();
            premiumBudget -= participant.premium ? 1 : 0;
        }
        participant.id = opponent + 1;
        participant.username = identities[opponent].name;
        participant.country = identities[opponent].flag;
        participant.level = LeaderboardScores::OpponentLevel(playerLevel);
        // Picked from the level just drawn, so the level has to come first.
        participant.avatar = Extra::Avatars::GetSpriteByLevel(participant.level);
        const Cars::Car& car = *(*cars)[engine::Random::Shared().Range(0, static_cast<int>(cars->size()))];
        participant.carId = car.id;
        participant.car = car.thumbnail;
        const Cars::CarLivery* livery = car.GetRandomLivery();
        participant.liveryId = livery ? livery->id : DefaultLiveryId;
        // ScoresOf takes the index from 0, while the id of the same opponent starts at 1.
        participant.scores = scores.ScoresOf(opponent);
        board.participants.push_back(std::move(participant));
    }
    EventParticipant player;
    player.id = PlayerId;
    player.isPlayer = true;
    // One zero per race, so that AddPlayerScore later overwrites the slot of its race instead of
    // appending.
    player.scores.assign(event.Races().size(), 0);
    // The player goes to the front, so GetParticipants reaches the player first and a small count
    // still includes them.
    board.participants.insert(board.participants.begin(), std::move(player));
}

// Points into the participants vector, so adding or removing participants makes the result
// invalid.
EventParticipant* Leaderboard::GetPlayer() const {
    const auto found = std::find_if(board.participants.begin(), board.participants.end(),
                                    [](const EventParticipant& participant) { return participant.isPlayer; });
    return found == board.participants.end() ? nullptr : &*found;
}

void Leaderboard::AddPlayerScore(int raceInd, std::int32_t score, const std::string& car) {
    EventParticipant* player = GetPlayer();
    // A board without a player gets one on the spot, whose list starts with this score whatever
    // the race index.
    if (player == nullptr) {
        EventParticipant added;
        added.isPlayer = true;
        added.id = 0;
        added.car = car;
        added.scores = {score};
        board.participants.push_back(std::move(added));
        return;
    }
    if (HasEntry(*player, raceInd)) {
        player->scores[raceInd] = score;
    } else {
        // An index outside the list appends one entry at the end; no gap is filled.
        player->scores.push_back(score);
    }
    player->car = car;
}

// Each round takes the worst scorer of one block of group racers, then moves on to the next block.
// With 6 active racers, a group of 3 and 2 rounds, one goes from positions 0 to 2 and one from 3
// to 5; a third round starts again at 0. Returns copies of those picked, in order.
std::vector<EventParticipant> Leaderboard::Eliminate(int raceInd, int group, int eliminateCount) {
    std::vector<EventParticipant> eliminated;
    // Collected once before the rounds, so the positions, and with them the blocks, do not shift
    // as racers drop out.
    const std::vector<EventParticipant*> active = GetActiveRacers(raceInd);
    if (active.empty() || group <= 0) {
        return eliminated;
    }
    // On a Drift board the lowest score is the worst.
    const bool lowestGoes = static_cast<ScoreType>(board.scoreType) == ScoreType::Drift;
    const int activeCount = static_cast<int>(active.size());
    int start = 0;
    for (int round = 0; round < eliminateCount; ++round) {
        // When one block holds all active racers, or the blocks are used up, the search goes back
        // to the first position.
        if (activeCount == group || start >= activeCount) {
            start = 0;
        }
        EventParticipant* worst = nullptr;
        for (int position = start; position < std::min(start + group, activeCount); ++position) {
            EventParticipant* candidate = active[position];
            // Racers knocked out in an earlier round are still in the active list and have to be
            // passed over here.
            if (!HasEntry(*candidate, raceInd) || EliminatedAt(*candidate, raceInd)) {
                continue;
            }
            const std::int32_t entry = candidate->scores[raceInd];
            // The comparison is strict, so on equal scores the racer placed earlier on the board
            // goes.
            if (worst == nullptr || (lowestGoes ? entry < worst->scores[raceInd] : entry > worst->scores[raceInd])) {
                worst = candidate;
            }
        }
        if (worst != nullptr) {
            if (!worst->isPlayer) {
                // Marks this race and all later ones, so the racer stays out for the rest of the
                // event. The player's scores are left as they are, though the copy below still
                // reports the player as picked.
                std::fill(worst->scores.begin() + raceInd, worst->scores.end(), Eliminated);
            }
            eliminated.push_back(*worst);
        }
        start += group;
    }
    return eliminated;
}

// A racer without an entry for the race counts as active. The pointers lead into the board, so
// writes through them change it, and they last only until the participants vector changes.
std::vector<EventParticipant*> Leaderboard::GetActiveRacers(int raceInd) const {
    std::vector<EventParticipant*> active;
    for (EventParticipant& participant : board.participants) {
        if (!EliminatedAt(participant, raceInd)) {
            active.push_back(&participant);
        }
    }
    return active;
}

// Looks at the race before: whoever was knocked out there does not start in this one. Race 0 has
// none before it, so everyone qualifies, and the player is kept in any case. Board order decides
// who fits within count.
std::vector<EventParticipant> Leaderboard::GetParticipants(int raceInd, int count) const {
    std::vector<EventParticipant> field;
    for (const EventParticipant& participant : board.participants) {
        if (static_cast<int>(field.size()) >= count) {
            break;
        }
        if (participant.isPlayer || raceInd <= 0 || !EliminatedAt(participant, raceInd - 1)) {
            field.push_back(participant);
        }
    }
    return field;
}

std::int32_t Leaderboard::GetBestScoreForRace(int raceInd) const {
    std::int32_t best = 0;
    for (const EventParticipant& participant : board.participants) {
        // The mark is not a score and must not enter the comparison.
        if (HasEntry(participant, raceInd) && !EliminatedAt(participant, raceInd)) {
            best = Utils::GetMaxScore(static_cast<ScoreType>(board.scoreType), participant.scores[raceInd], best);
        }
    }
    return best;
}

std::string Leaderboard::ScoreText(std::int32_t score) const {
    switch (static_cast<ScoreType>(board.scoreType)) {
    case ScoreType::Drift:
        return std::to_string(score);
    case ScoreType::Time:
        return StringUtil::ToLapTime(score);
    default:
        return StringUtil::ToRank(score);
    }
}

LeaderboardEntry Leaderboard::EntryOf(const EventParticipant& participant, std::int32_t score,
                                      std::string scoreStr) const {
    LeaderboardEntry entry;
    entry.id = participant.id;
    entry.isPlayer = participant.isPlayer;
    entry.avatar = participant.avatar;
    entry.username = participant.username;
    entry.level = participant.level;
    entry.car = participant.car;
    entry.country = participant.country;
    entry.score = score;
    entry.scoreStr = std::move(scoreStr);
    return entry;
}

// Sorts indices rather than entries, because the flags in eliminated belong to the original
// positions. Both lists must have the same length.
void Leaderboard::Order(std::vector<LeaderboardEntry>& entries, const std::vector<bool>& eliminated) const {
    std::vector<std::size_t> order(entries.size());
    for (std::size_t index = 0; index < order.size(); ++index) {
        order[index] = index;
    }
    const bool highestFirst = static_cast<ScoreType>(board.scoreType) == ScoreType::Drift;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        // Elimination outweighs the score. On a Time board 90, 80 and an eliminated 70 come out as
        // 80, 90, 70. Equal entries keep their board order through the stable sort.
        if (eliminated[a] != eliminated[b]) {
            return eliminated[b];
        }
        return highestFirst ? entries[a].score > entries[b].score : entries[a].score < entries[b].score;
    });
    std::vector<LeaderboardEntry> sorted;
    sorted.reserve(entries.size());
    for (const std::size_t index : order) {
        sorted.push_back(std::move(entries[index]));
    }
    entries = std::move(sorted);
}

// The two modes differ in whom they list. Sorted, it takes those with an entry for this race and
// puts the eliminated last; unsorted, it keeps board order and drops those who were out the race
// before.
std::vector<LeaderboardEntry> Leaderboard::GetLeaderboardForRace(int raceInd, bool sort) const {
    std::vector<LeaderboardEntry> entries;
    std::vector<bool> eliminated;
    for (const EventParticipant& participant : board.participants) {
        if (sort) {
            if (HasEntry(participant, raceInd)) {
                const std::int32_t score = participant.scores[raceInd];
                entries.push_back(EntryOf(participant, score, ScoreText(score)));
                // Filled only in the sorted mode, the only one that calls Order, in step with
                // entries.
                eliminated.push_back(score == Eliminated);
            }
            continue;
        }
        if (EliminatedAt(participant, raceInd - 1) || participant.scores.empty()) {
            continue;
        }
        // A short score list shows its last entry.
        const std::int32_t score =
            HasEntry(participant, raceInd) ? participant.scores[raceInd] : participant.scores.back();
        entries.push_back(EntryOf(participant, score, ScoreText(score)));
    }
    if (sort) {
        Order(entries, eliminated);
    }
    return entries;
}

// Totals the first raceIndLimit races, or all of them when it is negative. Scores of 3, 5 and
// Eliminated give 8 and a place among the eliminated; with a limit of 2 the total is the same 8,
// but the racer still counts as in.
std::vector<LeaderboardEntry> Leaderboard::SortLeaderboard(int raceIndLimit) const {
    std::vector<LeaderboardEntry> entries;
    std::vector<bool> eliminated;
    const bool time = static_cast<ScoreType>(board.scoreType) == ScoreType::Time;
    for (const EventParticipant& participant : board.participants) {
        const std::size_t races = raceIndLimit < 0 ? participant.scores.size()
                                                   : std::min<std::size_t>(raceIndLimit, participant.scores.size());
        std::int32_t sum = 0;
        bool out = false;
        for (std::size_t race = 0; race < races; ++race) {
            const std::int32_t score = participant.scores[race];
            out = out || score == Eliminated;
            // The mark adds nothing to the sum, so the total holds only scores really made.
            sum += score == Eliminated ? 0 : score;
        }
        entries.push_back(EntryOf(participant, sum, time ? StringUtil::ToLapTime(sum) : std::to_string(sum)));
        eliminated.push_back(out);
    }
    Order(entries, eliminated);
    return entries;
}

namespace {

// The 1-based place of the player in the listing; 0 when it is not listed.
int PlayerPlace(const std::vector<LeaderboardEntry>& entries) {
    const auto found =
        std::find_if(entries.begin(), entries.end(), [](const LeaderboardEntry& entry) { return entry.isPlayer; });
    return found == entries.end() ? 0 : static_cast<int>(found - entries.begin()) + 1;
}

} // namespace

// Falls back to the entry count, the last place, when the board is empty or does not list the
// player.
int Leaderboard::GetPlayerRank(int raceInd) const {
    if (IsEmpty() || GetPlayer() == nullptr) {
        return EntryNum();
    }
    const int place = PlayerPlace(GetLeaderboardForRace(raceInd));
    return place == 0 ? EntryNum() : place;
}

// Takes a number of races, not an index, and ranks by their total. An unlisted player gives -1
// here, unlike the last place from GetPlayerRank.
int Leaderboard::GetRankForRace(int racesNum) const {
    const int place = PlayerPlace(SortLeaderboard(racesNum));
    return place == 0 ? -1 : place;
}

// Eliminate leaves the player's list unmarked, so the entries are summed as they stand; no player
// gives 0.
std::int32_t Leaderboard::GetPlayerTotalScore() const {
    const EventParticipant* player = GetPlayer();
    std::int32_t total = 0;
    if (player != nullptr) {
        for (const std::int32_t score : player->scores) {
            total += score;
        }
    }
    return total;
}

std::string Leaderboard::ScoreType2Str() const {
    return Strings::ScoreType2Str(static_cast<ScoreType>(board.scoreType));
}

engine::SaveFileSettings Leaderboard::SaveFileSettings(std::int32_t eventId) {
    return LegacyLeaderboards::PlainSettings(eventId);
}

engine::SaveFileSettings Leaderboard::SaveFileSettingsEncrypted(std::int32_t eventId) {
    return LegacyLeaderboards::EncryptedSettings(eventId);
}

} // namespace Module::Core
