#pragma once

#include "hud/ingame/modes/LapRaceIngameMenu.h"

namespace engine {
class SceneObject;
}

namespace Module::UI {

// The versus race's panel: laps, the position (first or second) and the rank-match badge; the tutorial race has no
// leave button.
class VS_IngameMenu : public LapRaceIngameMenu {
public:
    static constexpr const char* TypeName = "VS_IngameMenu";

    engine::Ref<engine::SceneObject> rankMatch;

    void Initialize(Cars::CarController& bound) override;
    void SetRank() override;

    void Deserialize(const engine::Json& data) override;

protected:
    void OnCreate() override;

private:
    std::string rankMatchPath = "RankMatch";
};

} // namespace Module::UI
