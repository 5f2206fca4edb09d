#pragma once

#include "cars/race/GamePhase.h"
#include "engine/core/JsonFwd.h"
#include "engine/core/Object.h"
#include "engine/tasks/Task.h"
#include "ui/menus/TypedMenu.h"

#include <string>
#include <vector>

namespace engine {
class SceneObject;
class UIRect;
} // namespace engine

namespace Module::Cars {
class CarController;
}

namespace Module::Core {
class Racer;
}

class UIOstrelLabel;

namespace Module::UI {

class IModeIngameUI;
class TurboButton;
class UIControlScheme;

// The screen over a running race: the active control scheme with its turbo button, the lap-time flash, the crash
// panel and the race type's panel. The game manager drives its frame and slow updates; everything else comes from
// events. The whole HUD stays invisible until the car is bound (with the manual-rev start, until a second after
// START).
class IngameMenu : public TypedMenu<IngameMenu, Ingame> {
public:
    static constexpr const char* TypeName = "IngameMenu";
    // Real seconds before the scheme is chosen, the lap flash stays, and the HUD shows after START with the
    // manual-rev start.
    static constexpr float CreateDelay = 0.5f;
    static constexpr float LapFlashSeconds = 1.5f;
    static constexpr float ManualRevShowDelay = 1.0f;
    static constexpr float RecoveryShowDelay = 0.48f;

    engine::Ref<engine::UIRect> top;
    engine::Ref<engine::SceneObject> lapTimeObj;
    engine::Ref<engine::SceneObject> crashUI;
    engine::Ref<engine::UIRect> allMenuWidget;
    engine::Ref<UIControlScheme> activeScheme;
    IModeIngameUI* modeUI = nullptr;
    engine::Ref<TurboButton> turboButton;
    std::vector<engine::Ref<UIControlScheme>> schemes;
    engine::Ref<Cars::CarController> car;
    engine::Ref<UIOstrelLabel> lapPassedTimer;
    // The creation steps have bound the car.
    bool created = false;

    void OnUpdate(float deltaTime);
    void OnSlowUpdate(float deltaTime);
    void ChooseControlScheme();
    void OnControlSchemeChanged();

    // The back key does nothing on this screen.
    void OnBackPressed() override {}
    void OnCreated() override;
    void Deserialize(const engine::Json& data) override;

    // The whole HUD's alpha; 0 while hidden.
    float HudAlpha() const;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    engine::Task<void> CreateAsync();
    engine::Task<void> SetTurboButtonAsync();
    void CollectSchemes();
    void BindCar();
    void CreateModeUI();
    void SetHudAlpha(float alpha);
    bool TurboInUse() const;
    void Unbind();

    void OnGamePhaseChanged(Core::Phase phase);
    void OnGamePaused(bool paused);
    void OnCarCrash();
    void OnCarRecovering();
    void OnLapTrigger(Core::Racer* racer);

    std::string topPath;
    std::string lapTimePath;
    std::string crashPath;
    std::string allMenuPath;
    engine::Ref<engine::SceneObject> modeObject;
    Core::Racer* boundRacer = nullptr;
};

} // namespace Module::UI
