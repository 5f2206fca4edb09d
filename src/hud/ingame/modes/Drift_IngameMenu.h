#pragma once

#include "engine/core/Component.h"
#include "engine/core/JsonFwd.h"
#include "engine/core/Object.h"
#include "engine/tasks/Task.h"
#include "hud/ingame/IModeIngameUI.h"
#include "ui/sound/UISound.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class UIRect;
}

namespace Module::Cars {
enum class DriftLevel : std::uint8_t;
}

namespace Module::Core {
class Drift;
}

class UIOstrelLabel;
class UIOstrelSprite;

namespace Module::UI {

class ComboLabel;

// The drift race's panel: a meter of bars filling with the current drift's points toward the segment's target, and
// a star for each drift that reaches it; those stars are the race's score.
class Drift_IngameMenu : public engine::Component, public IModeIngameUI {
public:
    static constexpr const char* TypeName = "Drift_IngameMenu";
    static constexpr float MeterFadeSeconds = 0.15f;
    static constexpr float MeterPopSeconds = 0.2f;
    static constexpr float MeterPopFrom = 1.5f;
    // Real seconds after a drift's end until the meter shrinks away, and how long that takes.
    static constexpr float ShrinkDelay = 0.8f;
    static constexpr float ShrinkSeconds = 0.25f;

    engine::Ref<engine::UIRect> container;
    engine::Ref<UIOstrelLabel> driftPoints;
    engine::Ref<UIOstrelLabel> ptsLabel;
    engine::Ref<UIOstrelSprite> barGlow;
    std::vector<engine::Ref<UIOstrelSprite>> stars;
    std::vector<engine::Ref<UIOstrelSprite>> bars;
    engine::Ref<Cars::CarController> car;
    Core::Drift* mode = nullptr;
    int barIndex = -1;
    int starIndex = -1;
    // Computed wide: a target above 32,767 points cannot wrap it.
    int ptsPerBar = 0;
    bool driftActive = false;
    UISound<Ingame> barSound{AudioCategory::Ingame_Combo};
    UISound<Ingame> starSound{AudioCategory::Ingame_ComboMax};
    UISound<Ingame> whooshSound{AudioCategory::Ingame_Whoosh};

    Drift_IngameMenu();
    ~Drift_IngameMenu() override;

    void Initialize(Cars::CarController& bound) override;
    void OnUpdate(float deltaTime) override { (void)deltaTime; }
    void OnSlowUpdate(float deltaTime) override;
    void OnDriftStart();
    void OnDriftEnd(Cars::DriftLevel level);
    // The points a bar stands for, for a target split over the bars.
    static int PointsPerBar(int target, int barCount);

    void Deserialize(const engine::Json& data) override;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    engine::Task<void> ListenWhenReady();
    void SetGlow(bool enabled);
    void ShowBars(bool shown);
    void ShrinkMeter();

    std::string containerPath = "Meter";
    std::string pointsPath = "Meter/Points";
    std::string unitPath = "Meter/Unit";
    std::string glowPath = "Meter/Glow";
    std::vector<std::string> starPaths;
    std::vector<std::string> barPaths;
    std::unique_ptr<ComboLabel> pointsLabel;
    bool glowOn = false;
};

} // namespace Module::UI
