#pragma once

#include "cars/race/GamePhase.h"
#include "data/records/EventParticipant.h"
#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/math/Vector3.h"
#include "hud/HudServices.h"
#include "modes/bonus/BonusModePlaySource.h"
#include "race/services/RaceHudServices.h"
#include "race/types/RaceResult.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Module::Chapters {
class Chapter;
}

namespace Module::Core {
class GameMode;
class GameType;
class Racer;
} // namespace Module::Core

namespace Module::Cars {

class CarController;

// The race types a headless race can run.
enum class RaceTypeKind { Championship, Drift, TimeTrial, Rallycross, Endurance, VS };

// The race type's settings asset, loaded by name; null when it is missing.
Core::GameType* LoadRaceType(RaceTypeKind kind);

// What a headless race through the race core runs: the race type, the track as authored in content/chapters (its
// first variant's scene), the player's catalogue car and level, laps and target, the seed, and whether the player has
// seen the race types' explanations.
struct GameRaceSetup {
    // A race of a career event, as the career and event menus start it: the event's record prepared with those
    // before it, the mode created for the event and the race set and loaded; the next race when none is named.
    struct CareerRace {
        int season = 0;
        int event = 0;
        std::optional<int> race;
    };

    // A race of a timed event of the events mode's layouts, as the events menus start it: the mode run created for
    // the event and the race set and loaded; the next race when none is named.
    struct TimedEvent {
        std::int32_t id = 0;
        std::optional<int> race;
    };

    // A race of a bonus car's series through the bonus mode: the race picked in the collector corner, or the next
    // unplayed one of a bonus-spin prize of the source, the spin booked on the setup's car's bonus spins.
    struct BonusSeriesRace {
        std::int32_t carId = 0;
        int index = 0;
        std::optional<Core::BonusModePlaySource> spin;
    };

    RaceTypeKind type = RaceTypeKind::Championship;
    // The type, track, laps, target and field are the event's.
    std::optional<CareerRace> career;
    std::optional<TimedEvent> timedEvent;
    std::optional<BonusSeriesRace> bonus;
    // The first launch's tutorial race on these settings, as the game manager starts it; where its film and menus
    // would move the game on, the race does (skipping the film and ending the controls lesson at once).
    std::optional<Core::TutorialRaceSettings> tutorialRace;
    // The next race of the car's versus series, through the versus mode, on the versus tracks' rotation; the type,
    // track, laps and target are the series'. Otherwise a free race of the type on the track.
    bool versusSeries = false;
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
    std::function<void(Chapters::Chapter&)> editTrack;
    // Simulated seconds after which an unfinished race stops.
    float timeLimit = 600.0f;
    // The autopilot drives the player's car from the start; without it the player's controls (the HUD's buttons,
    // keys or a pad) do.
    bool autopilot = true;
};

// What a race gave when it finished, as the race type and the player's racer had it.
struct RaceOutcome {
    int score = 0;
    int xp = 0;
    Core::RaceResult result = Core::RaceResult::Draw;
    // The player racer's totals as the finish collected them.
    float totalTime = 0.0f;
    float bestLapTime = 0.0f;
    int driftPoints = 0;
};

// One car's race as a headless race reports it.
struct RaceCarState {
    // Progress along the racing line over all laps, metres.
    float progress = 0.0f;
    int laps = 0;
    // The racer's race has ended: by its laps, or the race type made it end.
    bool finished = false;
    // The racer's race time.
    float raceTime = 0.0f;
    // The longest spell, simulated seconds, in which the car's progress did not grow by a metre while it raced,
    // counted from the first growth (the grid stands behind the place where the progress starts).
    float longestStall = 0.0f;
    // How often the car was put back on the road.
    int recoveries = 0;
    // The driving car's pose and motion; zero for a ghost.
    engine::Vector3 position;
    engine::Quaternion rotation;
    engine::Vector3 velocity;
    engine::Vector3 angularVelocity;

    friend bool operator==(const RaceCarState&, const RaceCarState&) = default;
};

// One race run headless through the real race core and game modes: a free race (or the versus series' next race)
// made current as its menu would make it, the game manager's phases, the scene load, a race type with its scene
// objects, the player's racer on the autopilot, the track's triggers and the finish with the mode's pay, over a
// stand-in HUD. Where a menu would move the game on, the race does: it loads the level once the
// versus match is shown, and leaves for the menus (LOAD_MENU) when asked. The game must be booted; the race takes its
// stand-ins down with it.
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
    // The finish menu's button: back to the menus, where the reward sequence opens.
    void LeaveToMenus();

    // Simulated seconds since the start.
    float Time() const { return elapsed; }
    int Frames() const { return frames; }
    // The racers the race has followed since its first step.
    int CarCount() const;
    // The racers in the order the race first listed them (the participants', the player's first); the race type's
    // own list is its ranking.
    Core::Racer& Racer(int index) const;
    // That racer's driving car; null for a ghost or once the car has gone.
    CarController* DrivingCar(int index) const;
    RaceCarState State(int index) const;
    Core::GameMode& Mode() const { return *mode; }
    // Read at the finish; none before.
    const std::optional<RaceOutcome>& Outcome() const { return outcome; }
    // How often the finish came: once per race.
    int Finishes() const { return finishes; }
    Core::GameType& Type() const { return *type; }
    // The HUD's services, which count the finish menus.
    static UI::HudServices& Hud() { return UI::HudServices::Installed(); }

private:
    struct Entrant;

    // Follows each racer's progress and recoveries from the step its car exists.
    void FollowRacers();
    // Puts the player's car on the autopilot once the race has started.
    void TakeThePlayersWheel();
    // A drift zone takes the autopilot's steering away for the player to drift; nobody drifts here.
    void KeepAutopilotSteering() const;
    bool StartFreeRace(const GameRaceSetup& setup, std::string& error);
    bool StartVersusSeries(const GameRaceSetup& setup, std::string& error);
    bool StartCareerRace(const GameRaceSetup::CareerRace& career, std::string& error);
    void LoadOnceTheMatchIsShown() const;
    bool StartTutorialRace(const Core::TutorialRaceSettings& settings, std::string& error);
    // Skips the tutorial's film and ends its controls lesson, as the film's skip button and the lesson's last
    // prompt would.
    void PlayThroughTheTutorial() const;
    bool StartTimedEvent(const GameRaceSetup::TimedEvent& timedEvent, std::string& error);
    bool StartBonusRace(const GameRaceSetup& setup, std::string& error);
    int TrackTarget() const;
    void OnPhase(Core::Phase phase);

    std::unique_ptr<Chapters::Chapter> chapter;
    // The race type's settings asset, loaded by name.
    engine::Ref<Core::GameType> type;
    Core::GameMode* mode = nullptr;
    std::optional<RaceOutcome> outcome;
    int finishes = 0;
    // The setup's field, handed to the race type as the level loads.
    std::vector<EventParticipant> field;
    engine::Random drawsBeforeField{engine::Random::DefaultSeed};
    std::vector<std::unique_ptr<Entrant>> entrants;
    float elapsed = 0.0f;
    int frames = 0;
    float timeLimit = 0.0f;
    bool autopilotDriving = false;
    bool autopilot = true;
    bool playingTutorial = false;
};

} // namespace Module::Cars
