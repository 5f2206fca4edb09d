#include "hud/HudComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "hud/controls/CameraChangeButton.h"
#include "hud/controls/HoldButtons.h"
#include "hud/controls/PauseButton.h"
#include "hud/controls/SteeringWheel.h"
#include "hud/controls/TurboButton.h"
#include "hud/controls/UIControlScheme.h"
#include "hud/editors/EditControlSchemeMenu.h"
#include "hud/editors/EditLayoutMenu.h"
#include "hud/editors/UIControlSchemeButton.h"
#include "hud/editors/UIDraggableButton.h"
#include "hud/editors/UIGamepadButton.h"
#include "hud/editors/UIResize.h"
#include "hud/ingame/Counter.h"
#include "hud/ingame/IngameMenu.h"

namespace Module::UI {

void RegisterHudComponents() {
    engine::ComponentRegistry::Register<ThrottleButton>(ThrottleButton::TypeName);
    engine::ComponentRegistry::Register<BrakeButton>(BrakeButton::TypeName);
    engine::ComponentRegistry::Register<HandbrakeButton>(HandbrakeButton::TypeName);
    engine::ComponentRegistry::Register<SteeringButton>(SteeringButton::TypeName);
    engine::ComponentRegistry::Register<SteeringWheel>(SteeringWheel::TypeName);
    engine::ComponentRegistry::Register<TurboButton>(TurboButton::TypeName);
    engine::ComponentRegistry::Register<PauseButton>(PauseButton::TypeName);
    engine::ComponentRegistry::Register<CameraChangeButton>(CameraChangeButton::TypeName);
    engine::ComponentRegistry::Register<UIControlScheme>(UIControlScheme::TypeName);
    engine::ComponentRegistry::Register<UIControlSchemeButton>(UIControlSchemeButton::TypeName);
    engine::ComponentRegistry::Register<UIGamepadButton>(UIGamepadButton::TypeName);
    engine::ComponentRegistry::Register<UIDraggableButton>(UIDraggableButton::TypeName);
    engine::ComponentRegistry::Register<UIResize>(UIResize::TypeName);
    engine::ComponentRegistry::Register<EditControlSchemeMenu>(EditControlSchemeMenu::TypeName);
    engine::ComponentRegistry::Register<EditLayoutMenu>(EditLayoutMenu::TypeName);
    engine::ComponentRegistry::Register<Counter>(Counter::TypeName);
    engine::ComponentRegistry::Register<IngameMenu>(IngameMenu::TypeName);
}

} // namespace Module::UI
