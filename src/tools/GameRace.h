#pragma once

#include "cars/race/GamePhase.h"
#include "engine/core/Object.h"
#include "tools/StandInGameMode.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Module::Core {
class Chapter;
class GameModeCarServices;
class GameType;
} // namespace Module::Core

namespace Module::Cars {

class StandInRaceHud;

// The race types a headless race can run.
enum class RaceTypeKind { Championship, Drift, TimeTrial, Rallycross, Endurance, VS };

// What a headless race through the race core runs: the race type, the track as authored in content/chapters (its
// first variant's scene), the player's catalogue car and level, laps and target, the seed, and whether the player has
// seen the race types' explanations.
struct GameRaceSetup {
    RaceTypeKind type = RaceTypeKind::Championship;
    std::string track = "VellmarRidge";
    std::int32_t carId = 500001;
    int carLevel = 0;
    // One rival per catalogue car, in the participants' order after the player; the races against rivals only.
    std::vector<std::int32_t> rivalCarIds;
    // The endurance rivals race as ghosts.
    bool ghostRivals = false;
    int laps = 1;
    // The race's target; without one the track's target for the car.
    std::optional<int> target;
    std::uint32_t seed = 1;
    bool tutorialsSeen = true;
    // The race type has its explanation overlay.
    bool tutorialOverlay = true;
    // Changes the authored track data before the race reads it.
    std::function<void(Core::Chapter&)> editTrack;
    // Simulated seconds after which an unfinished race stops.
    float timeLimit = 600.0f;
};

// One race run headless through the real race core: the game manager's phases from MODE_CREATED, the scene load, a
// race type with its scene objects, the player's racer on the autopilot, the track's triggers and the finish, with
// a stand-in game mode, HUD and render manager. The game must be booted; the race takes its stand-ins down with it.
class GameRace {
public:
    GameRace();
    ~GameRace();
    GameRace(const GameRace&) = delete;
    GameRace& operator=(const GameRace&) = delete;

    // Sets the race up and asks for the level; false with the reason when the track data, its scene, the car or the
    // game manager is missing.
    bool Start(const GameRaceSetup& setup, std::string& error);
    // One game frame.
    void Step();
    // Steps until the race finished or the time limit passed; true when it finished.
    bool RunToFinish();
    // Steps on until every racer's race has ended, by its last lap or the race type's timeout, or the time limit
    // passed; true when all ended.
    bool RunUntilEveryRacerFinished();
    // Every racer's race has ended, by its last lap or the race type.
    bool EveryRacerFinished() const;
    bool Finished() const;
    Core::Phase GamePhase() const;

    // Simulated seconds since the start.
    float Time() const { return elapsed; }
    int Frames() const { return frames; }
    // The race type's racers.
    int CarCount() const;
    StandInGameMode& Mode() const { return *mode; }
    Core::GameType& Type() const { return *type; }
    StandInRaceHud& Hud() const { return *hud; }

private:
    class Services;

    std::unique_ptr<Core::Chapter> chapter;
    // The race type's settings asset, loaded by name.
    engine::Ref<Core::GameType> type;
    std::unique_ptr<StandInGameMode> mode;
    std::unique_ptr<StandInRaceHud> hud;
    std::unique_ptr<Services> services;
    float elapsed = 0.0f;
    int frames = 0;
    float timeLimit = 0.0f;
};

} // namespace Module::Cars
