#pragma once

#include "cars/race/Difficulty.h"
#include "modes/GameMode.h"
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

// A game mode over the modes' base that runs one race of one race type on one track variant: each of its steps
// forwards to the race type, it keeps the player's car on the autopilot through the drift zones, and at the finish it
// reads the result and pays nothing. The drive tools and the tests race through it.
class StandInGameMode : public Core::GameMode {
public:
    StandInGameMode(Core::GameType& type, const Chapters::ChapterVariant& variant);
    ~StandInGameMode() override;

    int targetLaps = 1;
    // The race's target; without one the track's target for the player's car.
    std::optional<int> target;
    // The race's participants, the player's among them, for the races against rivals; none for the others.
    std::vector<Core::EventParticipant> participants;
    // Filled at the finish.
    std::optional<RaceOutcome> outcome;
    // How often the finish read the result: once per race.
    int finishes = 0;

    std::string ModeEventLocation() const override { return {}; }
    void OnUpdate(float deltaTime) override;
    void OnSlowUpdate(float deltaTime) override;
    void LOAD_MENU() override;

protected:
    void OnCreated() override;
    void OnLevelLoading() override;
    void OnLevelLoaded() override;
    void OnCountDown() override;
    void OnStart() override;
    void OnFinish() override;
    void ShowFinishUI() override;
    void SetGameRewards() override {}
    void FINISH() override;
    void GAME_ABORTED() override;

private:
    // The player's car drives on the autopilot through the drift zones too.
    static void KeepAutopilotSteering();
    int TrackTarget() const;

    Core::GameType& type;
    const Chapters::ChapterVariant& variant;
};

} // namespace Module::Cars
