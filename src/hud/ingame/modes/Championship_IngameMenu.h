#pragma once

#include "cars/race/GamePhase.h"
#include "engine/core/Component.h"
#include "engine/core/JsonFwd.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/tasks/Task.h"
#include "foundation/events/Sign.h"
#include "hud/ingame/IModeIngameUI.h"
#include "hud/ingame/modes/SignObj.h"
#include "ui/sound/UISound.h"

#include <array>
#include <deque>
#include <string>
#include <vector>

namespace Module::Core {
class Championship;
class CheckpointTrigger;
} // namespace Module::Core

class UIOstrelLabel;
class UIOstrelSprite;

namespace Module::UI {

// The stage rally's panel: the running time, one bar per checkpoint section filling as the car drives it, the
// section's time and its gain or loss against the target at each checkpoint, and the pace-note signs of the bends.
class Championship_IngameMenu : public engine::Component, public IModeIngameUI {
public:
    static constexpr const char* TypeName = "Championship_IngameMenu";
    // Real seconds the gain or loss stays.
    static constexpr float DiffSeconds = 1.2f;
    static constexpr int Sections = 3;

    std::vector<engine::Ref<UIOstrelSprite>> checkpointProgress;
    std::vector<engine::Ref<UIOstrelLabel>> checkpointTime;
    engine::Ref<UIOstrelLabel> totalTime;
    engine::Ref<UIOstrelLabel> diffTime;
    engine::Color negatveColor{0.9f, 0.23f, 0.31f, 1.0f};
    engine::Color positiveColor{0.25f, 0.9f, 0.23f, 1.0f};
    engine::Color currentColor{1.0f, 1.0f, 1.0f, 1.0f};
    // EasyLeft, EasyRight, MediumLeft, MediumRight, HardLeft, HardRight.
    std::array<SignObj, 6> signs;
    engine::Ref<Cars::CarController> car;
    Core::Championship* championship = nullptr;
    Core::CheckpointTrigger* currentCheckpoint = nullptr;
    engine::Ref<UIOstrelSprite> currentProgress;
    int checkpointInd = 0;
    float prevProgress = 0.0f;
    UISound<Ingame> signSound{AudioCategory::Ingame_Sign};
    UISound<Ingame> checkpointSound{AudioCategory::Ingame_Trigger};
    std::deque<SignObj*> signQueue;
    bool signsShowing = false;

    void Initialize(Cars::CarController& bound) override;
    void OnUpdate(float deltaTime) override { (void)deltaTime; }
    void OnSlowUpdate(float deltaTime) override;

    void OnCheckpointTrigger(float score, float diff);
    void OnSignTrigger(Core::Sign sign);
    void OnGamePhaseChanged(Core::Phase phase);

    void Deserialize(const engine::Json& data) override;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::Task<void> ShowSigns();
    void MakeCurrent(int index);

    std::vector<std::string> barPaths;
    std::vector<std::string> timePaths;
    std::vector<std::string> signPaths;
    std::string totalTimePath = "Time";
    std::string diffTimePath = "Diff";
};

} // namespace Module::UI
