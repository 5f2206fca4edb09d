#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "hud/finish/IModeFinishUI.h"

#include <string>
#include <vector>

class UIOstrelLabel;

namespace Module::UI {

// The finish panel of drift and time-trial races: the score with the race's stars, or, in events and the career,
// the score alone in the middle under the event's result word. Template data: {"type":
// "Drift_TimeTrial_FinishMenu", child paths "starsParent", "finish", "hiScoreObj", "score", "scoreCentered",
// "resultLabel"; the stars are the children of the stars' parent, in order}.
class Drift_TimeTrial_FinishMenu : public engine::Component, public IModeFinishUI {
public:
    static constexpr const char* TypeName = "Drift_TimeTrial_FinishMenu";
    static constexpr float HideSeconds = 0.15f;

    engine::Ref<engine::SceneObject> starsParent;
    engine::Ref<engine::SceneObject> finish;
    engine::Ref<engine::SceneObject> hiScoreObj;
    engine::Ref<UIOstrelLabel> score;
    engine::Ref<UIOstrelLabel> scoreCentered;
    engine::Ref<UIOstrelLabel> resultLabel;
    std::vector<engine::Ref<engine::SceneObject>> stars;

    void Show() override;
    void Hide() override;
    void AllRacersFinished() override {}

    void Deserialize(const engine::Json& data) override;

protected:
    void OnCreate() override;

private:
    // The score alone in the middle, without stars.
    void ShowCentredScore();
    void ShowScoreWithStars();

    std::string starsPath = "Stars";
    std::string finishPath = "Finish";
    std::string hiScorePath = "HiScore";
    std::string scorePath = "Score";
    std::string scoreCenteredPath = "ScoreCentered";
    std::string resultPath = "Result";
};

} // namespace Module::UI
