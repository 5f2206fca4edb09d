#pragma once

#include "cars/race/GamePhase.h"
#include "engine/core/JsonFwd.h"
#include "engine/core/Object.h"
#include "engine/tasks/Task.h"
#include "engine/tween/TweenRef.h"
#include "ui/menus/TypedMenu.h"
#include "ui/sound/UISound.h"

#include <array>
#include <cstdint>
#include <list>
#include <string>
#include <vector>

namespace engine {
class SceneObject;
class UIGrid;
class UIRect;
} // namespace engine

namespace Module::Cars {
class CarController;
enum class DriftLevel : std::uint8_t;
} // namespace Module::Cars

namespace Module::Core {
class Racer;
}

class UIOstrelLabel;
class UIOstrelSprite;

namespace Module::UI {

class IModeIngameUI;
class Speedometer;
class TurboButton;
class UICarCondition;
class UIControlScheme;
class UIEvent;
class UIManualRev;

// The screen over a running race: the active control scheme with its turbo button, the speedometer, the car's
// condition, the manual-rev start gauge, the combo badges, the lap-time flash, the crash panel and the race type's
// panel. The game manager drives its frame and slow updates; everything else comes from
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
    // From this counter value on the combo plays the bigger sound.
    static constexpr int MAX_COMBO_NUM = 4;
    static constexpr float ComboWidthSeconds = 0.15f;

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
    engine::Ref<UIEvent> driftEvent;
    engine::Ref<UIEvent> turboEvent;
    engine::Ref<UIEvent> hiSpeedEvent;
    engine::Ref<UIOstrelLabel> comboNumLabel;
    engine::Ref<engine::UIGrid> comboGrid;
    engine::Ref<engine::SceneObject> comboUI;
    engine::Ref<UIOstrelSprite> comboGradientBg;
    std::array<int, 3> gradientBgSizes{360, 760, 1060};
    UISound<Ingame> comboSound{AudioCategory::Ingame_Combo};
    UISound<Ingame> comboMaxSound{AudioCategory::Ingame_ComboMax};
    engine::Ref<Speedometer> speedometer;
    engine::Ref<UIManualRev> manualRev;
    engine::Ref<UICarCondition> condition;
    engine::TweenRef vibroTween;
    engine::TweenRef punchTween;
    // Badges shown since the badge row was last empty.
    int eventsNum = 0;
    bool speedometerExists = false;
    // Newest first.
    std::list<UIEvent*> activeEvents;
    int lastEventNum = -1;
    // The creation steps have bound the car.
    bool created = false;

    void OnUpdate(float deltaTime);
    void OnSlowUpdate(float deltaTime);
    void ChooseControlScheme();
    void OnControlSchemeChanged();

    // The badge row.
    void AddEvent(UIEvent& ev);
    void RemoveEvent(UIEvent& combo);
    void RepositionCombo();
    void HideComboUI();
    engine::Task<void> ShowComboUIAsync();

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
    void BindGauges();
    void BindBadges();
    void CreateModeUI();
    void UpdateShake();
    void EndManualRevStart();
    void SetHudAlpha(float alpha);
    bool TurboInUse() const;
    void Unbind();

    void OnGamePhaseChanged(Core::Phase phase);
    void OnGamePaused(bool paused);
    void OnCarCrash();
    void OnCarRecovering();
    void OnLapTrigger(Core::Racer* racer);
    void PunchUI();
    void OnDriftStart();
    void OnDriftEnd(Cars::DriftLevel level);
    void OnTurboStateChanged(bool state);
    void OnHiSpeedStateChanged(bool state);
    void UnbindModules(Cars::CarController& bound);

    std::string topPath;
    std::string lapTimePath;
    std::string crashPath;
    std::string allMenuPath;
    std::string driftPath;
    std::string turboPath;
    std::string hiSpeedPath;
    std::string comboNumPath;
    std::string comboGridPath;
    std::string comboUIPath;
    std::string comboBgPath;
    engine::Ref<engine::SceneObject> modeObject;
    Core::Racer* boundRacer = nullptr;
};

} // namespace Module::UI
