#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "hud/finish/IModeFinishUI.h"

#include <string>

class UIOstrelLabel;

namespace Module::UI {

// The championship's finish panel: the result word, the total time and the new-best badge. Template data:
// {"type": "Championship_FinishMenu", child paths "all", "finish", "score", "hiScoreObj"}.
class Championship_FinishMenu : public engine::Component, public IModeFinishUI {
public:
    static constexpr const char* TypeName = "Championship_FinishMenu";
    static constexpr float HideSeconds = 0.15f;

    engine::Ref<engine::SceneObject> all;
    engine::Ref<UIOstrelLabel> finish;
    engine::Ref<UIOstrelLabel> score;
    engine::Ref<engine::SceneObject> hiScoreObj;

    // The result word's key for the current mode.
    static const char* ResultKey();

    void Show() override;
    void Hide() override;
    void AllRacersFinished() override {}

    void Deserialize(const engine::Json& data) override;

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    std::string allPath = "All";
    std::string finishPath = "All/Finish";
    std::string scorePath = "All/Score";
    std::string hiScorePath = "All/HiScore";
};

} // namespace Module::UI
