#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>

class UIOstrelLabel;
class UIOstrelSprite;

namespace Module::UI {

// The player's race statistics under the results table: drift points, high-speed time and turbo distance, each on
// its own row hidden when the race does not count it, and the experience gained. It fills itself when first shown.
// Template data: {"type": "RaceResults", child paths "drift", "hiSpeed", "turbo", "xp", "driftBg", "hiSpeedBg",
// "turboBg"}.
class RaceResults : public engine::Component {
public:
    static constexpr const char* TypeName = "RaceResults";

    engine::Ref<UIOstrelLabel> drift;
    engine::Ref<UIOstrelLabel> hiSpeed;
    engine::Ref<UIOstrelLabel> turbo;
    engine::Ref<UIOstrelLabel> xp;
    engine::Ref<UIOstrelSprite> driftBg;
    engine::Ref<UIOstrelSprite> hiSpeedBg;
    engine::Ref<UIOstrelSprite> turboBg;

    void Deserialize(const engine::Json& data) override;

protected:
    void OnCreate() override;
    void OnEnable() override;

private:
    void Fill();

    bool filled = false;
    std::string driftPath = "Drift/Value";
    std::string hiSpeedPath = "HiSpeed/Value";
    std::string turboPath = "Turbo/Value";
    std::string xpPath = "XP/Value";
    std::string driftBgPath = "Drift";
    std::string hiSpeedBgPath = "HiSpeed";
    std::string turboBgPath = "Turbo";
};

} // namespace Module::UI
