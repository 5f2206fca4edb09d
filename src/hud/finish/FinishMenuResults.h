#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tasks/Task.h"
#include "hud/finish/IModeFinishUI.h"

#include <string>
#include <vector>

class UIOstrelLabel;

namespace engine {
class Transform;
class UIGrid;
} // namespace engine

namespace Module::Core {
class Racer;
}

namespace Module::UI {

class FinishResultRow;

// The finish panel of the races against several racers: the result word, then the table of racers refreshed once
// a second while the others finish, with the auto-finish countdown; once all have finished or the countdown ran
// out, the player's race statistics, and the finish menu closes. Template data: {"type": "FinishMenuResults",
// child paths "all", "finishAutoTime", "resultLabel", "resultLabelPos", "ranks", "raceResults"}.
class FinishMenuResults : public engine::Component, public IModeFinishUI {
public:
    static constexpr const char* TypeName = "FinishMenuResults";
    static constexpr float ResultWordScale = 0.7f;
    // Real seconds before the statistics show.
    static constexpr float RaceResultsDelay = 3.0f;
    static constexpr float HideSeconds = 0.15f;

    engine::Ref<engine::UIGrid> grid;
    engine::Ref<engine::SceneObject> all;
    engine::Ref<UIOstrelLabel> finishAutoTime;
    engine::Ref<engine::SceneObject> finishAutoTimeObj;
    engine::Ref<UIOstrelLabel> resultLabel;
    engine::Ref<engine::Transform> resultLabelPos;
    engine::Ref<engine::SceneObject> ranks;
    engine::Ref<engine::SceneObject> raceResults;
    std::vector<engine::Ref<FinishResultRow>> rows;
    std::vector<Core::Racer*> racers;
    int finishedRaces = 0;
    bool closing = false;

    void Show() override;
    void Hide() override;
    void AllRacersFinished() override;
    void ShowRaceResults();
    engine::Task<void> UpdateAsync();

    void Deserialize(const engine::Json& data) override;

protected:
    void OnCreate() override;

private:
    // Moves on to the statistics, once.
    void MoveOn();

    std::string allPath = "All";
    std::string autoTimePath = "All/AutoTime";
    std::string resultLabelPath = "All/Result";
    std::string resultLabelPosPath = "All/ResultPos";
    std::string ranksPath = "All/Ranks";
    std::string raceResultsPath = "All/RaceResults";
};

} // namespace Module::UI
