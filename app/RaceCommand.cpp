/*
 * Plays one race set up from the command line, either headless on the autopilot or in a window
 * with the player driving. Both ways turn the options into a GameRaceSetup and start a GameRace
 * through the same helper, while a phase printer listens to the game manager's event. The headless
 * run then works in a fixed order: finish, print the result and packs, print the career board,
 * claim the packs, print the wallet, leave for the menus. The windowed run hands the frames to the
 * window and reports only the phase and time reached.
 */
#include "RaceCommand.h"

#include "GameWindow.h"

#include "data/PlayerDB.h"
#include "data/records/PlayerInventoryData.h"
#include "engine/core/Json.h"
#include "modes/GameMode.h"
#include "modes/career/CareerGameMode.h"
#include "modes/leaderboards/Leaderboard.h"
#include "modes/rewards/RewardPack.h"
#include "modes/rewards/RewardSaveForm.h"
#include "modes/rewards/Rewards.h"
#include "race/flow/GameManager.h"
#include "tools/FreeRaceTrack.h"
#include "tools/GameRace.h"

#include <cstdio>
#include <map>
#include <string>

namespace {

using Module::Cars::GameRace;
using Module::Cars::GameRaceSetup;
using Module::Cars::RaceTypeKind;
using Module::Core::GameManager;
using Module::Core::Phase;

// Simulated seconds the game gets to reach the menus after the race.
constexpr float MenuSeconds = 30.0f;

// A name missing from the table makes at() throw std::out_of_range, so a new race type needs its
// entry here as well.
RaceTypeKind TypeNamed(const std::string& name) {
    static const std::map<std::string, RaceTypeKind> kinds{
        {"championship", RaceTypeKind::Championship}, {"drift", RaceTypeKind::Drift},
        {"timetrial", RaceTypeKind::TimeTrial},       {"rallycross", RaceTypeKind::Rallycross},
        {"endurance", RaceTypeKind::Endurance},       {"vs", RaceTypeKind::VS},
    };
    return kinds.at(name);
}

// Mode "free" matches no branch and leaves the mode fields unset; StartRace finds its track. Type,
// laps and level are copied in every mode. Career and event pass the index on as given, while
// bonus takes a missing one as 0.
GameRaceSetup SetupOf(const CommandLine::Race& options) {
    GameRaceSetup setup;
    setup.versusSeries = options.mode == "versus";
    if (options.mode == "career") {
        setup.career = GameRaceSetup::CareerRace{options.season, options.event, options.index};
    } else if (options.mode == "event") {
        setup.timedEvent = GameRaceSetup::TimedEvent{options.event, options.index};
    } else if (options.mode == "bonus") {
        setup.bonus = GameRaceSetup::BonusSeriesRace{options.carId, options.index.value_or(0), options.spin};
    }
    setup.type = TypeNamed(options.type);
    setup.laps = options.laps;
    // A negative id means no car was chosen, and the setup keeps its own default.
    if (options.carId >= 0) {
        setup.carId = options.carId;
    }
    setup.carLevel = options.level;
    return setup;
}

const char* ResultName(Module::Core::RaceResult result) {
    switch (result) {
    case Module::Core::RaceResult::Win:
        return "win";
    case Module::Core::RaceResult::Lost:
        return "lost";
    // Draw leaves the switch for the shared return below, which also gives any value outside the
    // enum a name. Without a default label the compiler can warn when a new result is not handled.
    case Module::Core::RaceResult::Draw:
        break;
    }
    return "draw";
}

// Prints each phase the game enters.
class PhasePrinter {
public:
    // The subscription is tied to this object's address. A copy would never have been added, yet
    // its destructor would remove it, hence the deleted copy operations.
    PhasePrinter() { GameManager::OnGamePhaseChanged.Add(this, &PhasePrinter::Print); }
    ~PhasePrinter() { GameManager::OnGamePhaseChanged.Remove(this, &PhasePrinter::Print); }
    PhasePrinter(const PhasePrinter&) = delete;
    PhasePrinter& operator=(const PhasePrinter&) = delete;

private:
    void Print(Phase phase) { std::printf("phase %s\n", Module::Core::PhaseName(phase)); }
};

// Dereferences the outcome, so it may only be called once RunToFinish has succeeded. It also has
// to come before the claim, while the packs are still queued.
void PrintResult(const GameRace& race) {
    const Module::Cars::RaceOutcome& outcome = *race.Outcome();
    std::printf("result %s, score %d, experience %d\n", ResultName(outcome.result), outcome.score,
                race.Mode().totalGainedXP);
    for (const auto& pack : Module::Core::Rewards::Current().Packs()) {
        std::printf("pack %s\n", Module::Core::RewardSaveForm::Write(*pack).dump().c_str());
    }
}

// The career event's board over the races played, best first.
void PrintCareerBoard() {
    Module::Core::CareerGameMode* career = Module::Core::CareerGameMode::GetInstance();
    ::Leaderboard* board =
        career && Module::Core::GameMode::current == career ? career->GetCurrentLeaderboard() : nullptr;
    // No board means no career race: a career instance may exist while another mode is the current
    // one, so both were checked above.
    if (board == nullptr) {
        return;
    }
    const Module::Core::Leaderboard rules(*board);
    // raceIndex counts from zero: index 2 gives the board after 3 races.
    const int played = career->raceIndex + 1;
    std::printf("board after %d races, player %d\n", played, rules.GetRankForRace(played));
    int place = 1;
    for (const LeaderboardEntry& entry : rules.SortLeaderboard(played)) {
        // Places are just positions in the sorted list, so tied entries get successive numbers;
        // the player's rank printed above comes from its own calculation.
        std::printf("  %d. %s%s %s\n", place++, entry.isPlayer ? "(player) " : "", entry.username.c_str(),
                    entry.scoreStr.c_str());
    }
}

void ClaimAndPrintWallet() {
    Module::Core::Rewards::ClaimInBackground();
    const PlayerInventoryData& wallet = PlayerDB::Inventory();
    std::printf("wallet cash %d, gold %d, credits %d\n", wallet.cash, wallet.gold, wallet.credits);
}

bool StartRace(const CommandLine::Race& options, GameRace& race, bool autopilot = true) {
    std::string error;
    GameRaceSetup setup = SetupOf(options);
    setup.autopilot = autopilot;
    const bool freeRace = options.mode == "free";
    // The track is looked up for a free race only, and a failed lookup skips Start. Whichever step
    // fails has filled in the error printed below.
    if ((freeRace && !Module::Cars::FreeRaceTrack(setup.type, options.track, setup.track, error)) ||
        !race.Start(setup, error)) {
        std::fprintf(stderr, "trelune --race: %s\n", error.c_str());
        return false;
    }
    return true;
}

// Leaves for the menus as the finish menu's button does, and runs until the game is back in them.
void ReturnToMenus(GameRace& race) {
    race.LeaveToMenus();
    // The limit is in game time: leaving at 95 s gives up at 125 s. Running out is not reported,
    // and the command still succeeds.
    const float until = race.Time() + MenuSeconds;
    while (race.Time() < until && race.GamePhase() != Phase::MAIN_MENU && race.GamePhase() != Phase::VS_MAIN) {
        race.Step();
    }
}

} // namespace

int RunRace(const CommandLine::Race& options) {
    // Declared before the race, so it hears the phases from the start and unsubscribes only after
    // the race is destroyed.
    const PhasePrinter phases;
    GameRace race;
    if (!StartRace(options, race)) {
        return 1;
    }
    if (!race.RunToFinish()) {
        std::fprintf(stderr, "trelune --race: the race did not finish in %.0f s of game time\n", race.Time());
        return 1;
    }
    PrintResult(race);
    PrintCareerBoard();
    ClaimAndPrintWallet();
    ReturnToMenus(race);
    return 0;
}

int RunRaceInWindow(const CommandLine::Race& options, GameWindow& window, const CommandLine& line) {
    const PhasePrinter phases;
    GameRace race;
    // In a window the player drives, through the HUD's buttons, the keys or a pad.
    if (!StartRace(options, race, false)) {
        return 1;
    }
    // The race scene's camera rig follows the player's car.
    engine::gl::GlLighting lighting = window.Renderer().Lighting();
    // Changes the fog in a copy of the current lighting and sets the whole back, which keeps the
    // renderer's other lighting values.
    lighting.fog = true;
    window.Renderer().SetLighting(lighting);
    std::string error;
    if (!window.Run({line.frames, line.screenshot}, error)) {
        std::fprintf(stderr, "trelune --race: %s\n", error.c_str());
        return 1;
    }
    // Closing the window in the middle of a race counts as success, so the phase reached is
    // printed instead of a result.
    std::printf("phase %s after %.2f s\n", Module::Core::PhaseName(race.GamePhase()), race.Time());
    return 0;
}
