#pragma once

#include "cars/race/GamePhase.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"

#include <string>
#include <vector>

namespace engine {
class MeshRenderer;
class Transform;
} // namespace engine

namespace Module::Core {

class CheckpointTrigger;
class Podium;
class Spawnpoint;

// The scene objects that only one race type uses: its spawn points, checkpoints, finish banner, podium and triggers,
// below an object tagged with the race type's scene-objects tag. The race type activates the group when its race
// starts; from then on the group hands out the spawn points, shows the finish banner on the last part of the race
// and at its end runs the podium or moves the game on to the menus.
// Data: {"introStopLine": "<name of a child>"}.
class ModeSceneObjects : public engine::Component {
public:
    static constexpr const char* TypeName = "ModeSceneObjects";
    // Seconds of real time after activation until the trigger objects are switched on.
    static constexpr float TriggerActivationDelay = 0.6f;

    static inline const engine::Color checkpointColor{1.0f, 1.0f, 1.0f, 1.0f};
    static inline const engine::Color finishColor{1.0f, 1.0f, 1.0f, 1.0f};

    engine::Ref<engine::Transform> introStopLine;
    engine::Ref<engine::MeshRenderer> finishObj;
    // Spawn points still free; the group's own, in hierarchy order, when the scene names none.
    std::vector<Spawnpoint*> spawnpoints;
    engine::Ref<Podium> podium;
    // In the order the championship HUD walks them.
    std::vector<CheckpointTrigger*> checkpoints;
    bool activated = false;

    // Switches the group on, once.
    virtual void Activate();
    // A random free spawn point, taken out of the free ones; null (with an error logged) when none is left.
    Spawnpoint* GetSpawnpoint();
    // The finish banner for the last part of the race.
    void ShowFinishUI();
    // The game manager's phase, while the group is enabled and activated.
    void OnGamePhaseChanged(Phase phase);

    void Deserialize(const engine::Json& data) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void FindSpawnpoints();
    void SwitchOnChildren();
    void FindCheckpoints();
    void FindFinishBanner();
    void FindPodium();

    std::string introStopLineName;
};

} // namespace Module::Core
