#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "hud/finish/IModeFinishUI.h"

#include <string>

class UIOstrelLabel;

namespace engine {
class Transform;
}

namespace Module::UI {

// The versus race's finish panel: the result word moves to its place, the results show, and the finish menu is
// asked to close 1.5 s later; a won career race also lists the racers eliminated from the event. Template data:
// {"type": "VS_FinishMenu", child paths "all", "eliminatedRacers", "resultLabel", "results", "resultLabelPos"}.
class VS_FinishMenu : public engine::Component, public IModeFinishUI {
public:
    static constexpr const char* TypeName = "VS_FinishMenu";
    static constexpr float ResultWordScale = 0.8f;
    static constexpr float CloseAfterResults = 1.5f;
    static constexpr float HideSeconds = 0.15f;

    engine::Ref<engine::SceneObject> all;
    engine::Ref<engine::SceneObject> eliminatedRacers;
    engine::Ref<UIOstrelLabel> resultLabel;
    engine::Ref<engine::SceneObject> results;
    engine::Ref<engine::Transform> resultLabelPos;

    void Show() override;
    void Hide() override;
    void AllRacersFinished() override {}

    void Deserialize(const engine::Json& data) override;

protected:
    void OnCreate() override;

private:
    // The result word's key; shows or hides the eliminated racers as the mode says.
    const char* ChooseResult();

    std::string allPath = "All";
    std::string eliminatedPath = "All/Eliminated";
    std::string resultPath = "All/Result";
    std::string resultsPath = "All/Results";
    std::string resultPosPath = "All/ResultPos";
};

} // namespace Module::UI
