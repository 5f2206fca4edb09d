#pragma once

#include "cars/race/Difficulty.h"
#include "race/flow/RaceModeSeam.h"
#include "race/racers/EventParticipant.h"
#include "race/types/RaceResult.h"

#include <optional>
#include <vector>

namespace Module::Chapters {
class ChapterVariant;
}

namespace Module::Core {
class GameType;
} // namespace Module::Core

namespace Module::Cars {

// What a race gave when it finished, as the mode read it from its race type.
struct RaceOutcome {
    int score = 0;
    int xp = 0;
    Core::RaceResult result = Core::RaceResult::Draw;
    // The player racer's totals as the finish collected them.
    float totalTime = 0.0f;
    float bestLapTime = 0.0f;
    int driftPoints = 0;
};

// A small game mode that runs one race of one race type on one track variant the way the game modes do: it sets the
// race up when the mode is created and calls the race type on each phase in the modes' order, keeps the race clock,
// lets the player's car race on the autopilot, and at the finish reads the result. It stands in until the game
// modes exist; the drive tools and the tests race through it.
class StandInGameMode : public Core::RaceModeSeam {
public:
    StandInGameMode(Core::GameType& type, const Chapters::ChapterVariant& variant);
    ~StandInGameMode() override;

    int targetLaps = 1;
    // The race's target; without one the track's target for the player's car.
    std::optional<int> target;
    Core::Difficulty raceDifficulty = Core::Difficulty::Medium;
    // The race's participants, the player's among them, for the races against rivals; none for the others.
    std::vector<Core::EventParticipant> participants;
    int raceRequiredCarLevel = -1;
    // Filled at the finish.
    std::optional<RaceOutcome> outcome;
    // How often the finish read the result: once per race.
    int finishes = 0;

    void SetGamePhase(Core::Phase phase) override;
    void OnUpdate(float deltaTime) override;
    void OnSlowUpdate(float deltaTime) override;
    void SetPaused(bool paused, bool smooth, Callback<> onSmoothPauseComplete) override;
    void Reset() override;

    Core::GameType* CurrentGameType() const override { return &type; }
    float LapTimer() const override { return lapTimer; }
    Core::Difficulty difficulty() const override { return raceDifficulty; }
    int requiredCarLevel() const override { return raceRequiredCarLevel; }
    bool NetRequired() const override;
    bool IsRallycrossGameType() const override;

private:
    void OnCreated();
    void OnRaceStart();
    void OnRaceFinish();
    // The player's car drives on the autopilot through the drift zones too.
    void KeepAutopilotSteering();
    int TrackTarget() const;

    Core::GameType& type;
    const Chapters::ChapterVariant& variant;
    // The race clock: it grows while the phase is START or FINISH.
    float lapTimer = 0.0f;
    bool racing = false;
};

} // namespace Module::Cars
