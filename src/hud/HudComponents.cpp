/*
 * Enters the HUD's component types in the engine's registry, each under its own TypeName constant.
 * RegisterHudComponents is one step of the boot's registration pass, after the presentation
 * components and before the online ones, and it runs before the services are installed. It returns
 * nothing: a type registered twice shows up in the registry's list of refused names, which
 * BootGame reads once the libraries have registered and turns into a BootError. A new HUD
 * component needs its header included here and one line in the list.
 */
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
#include "hud/finish/Championship_FinishMenu.h"
#include "hud/finish/Drift_TimeTrial_FinishMenu.h"
#include "hud/finish/EliminatedRacer.h"
#include "hud/finish/FinishMenu.h"
#include "hud/finish/FinishMenuResults.h"
#include "hud/finish/FinishResultRow.h"
#include "hud/finish/RaceResults.h"
#include "hud/finish/VS_FinishMenu.h"
#include "hud/ingame/Counter.h"
#include "hud/ingame/IngameMenu.h"
#include "hud/ingame/Speedometer.h"
#include "hud/ingame/UICarCondition.h"
#include "hud/ingame/UIEvent.h"
#include "hud/ingame/UIFollowTarget.h"
#include "hud/ingame/UIManualRev.h"
#include "hud/ingame/UIRival.h"
#include "hud/ingame/modes/Championship_IngameMenu.h"
#include "hud/ingame/modes/Drift_IngameMenu.h"
#include "hud/ingame/modes/Endurance_IngameMenu.h"
#include "hud/ingame/modes/Rallycross_IngameMenu.h"
#include "hud/ingame/modes/TimeTrial_IngameMenu.h"
#include "hud/ingame/modes/VS_IngameMenu.h"
#include "hud/menus/LeaveMatchMenu.h"
#include "hud/menus/PauseMenu.h"
#include "hud/menus/SettingsMenu.h"
#include "hud/replay/RaceRecorder.h"
#include "hud/replay/RaceReplayer.h"
#include "hud/tutorial/Benchmark.h"
#include "hud/tutorial/GameTypeTutorialMenu.h"
#include "hud/tutorial/Replayer.h"

namespace Module::UI {

// The registry is shared with the other libraries, so a new TypeName must differ from theirs as
// well as from those below; a clash stops the whole game from booting. With distinct names, the
// order of these lines does not decide which class a name gets.
void RegisterHudComponents() {
    // The throttle, brake, handbrake and steering buttons are registered, but not HoldButton,
    // which holds their isLeft value. Left and right variants need no type of their own: isLeft in
    // the template's data tells them apart.
    engine::ComponentRegistry::Register<ThrottleButton>(ThrottleButton::TypeName);
    engine::ComponentRegistry::Register<BrakeButton>(BrakeButton::TypeName);
    engine::ComponentRegistry::Register<HandbrakeButton>(HandbrakeButton::TypeName);
    engine::ComponentRegistry::Register<SteeringButton>(SteeringButton::TypeName);
    engine::ComponentRegistry::Register<SteeringWheel>(SteeringWheel::TypeName);
    engine::ComponentRegistry::Register<TurboButton>(TurboButton::TypeName);
    engine::ComponentRegistry::Register<PauseButton>(PauseButton::TypeName);
    engine::ComponentRegistry::Register<CameraChangeButton>(CameraChangeButton::TypeName);
    engine::ComponentRegistry::Register<UIControlScheme>(UIControlScheme::TypeName);
    // UIControlSchemeButton and UIControlScheme are separate types whose names differ only in the
    // ending, so a template must spell out the one it means.
    engine::ComponentRegistry::Register<UIControlSchemeButton>(UIControlSchemeButton::TypeName);
    engine::ComponentRegistry::Register<UIGamepadButton>(UIGamepadButton::TypeName);
    engine::ComponentRegistry::Register<UIDraggableButton>(UIDraggableButton::TypeName);
    engine::ComponentRegistry::Register<UIResize>(UIResize::TypeName);
    engine::ComponentRegistry::Register<EditControlSchemeMenu>(EditControlSchemeMenu::TypeName);
    engine::ComponentRegistry::Register<EditLayoutMenu>(EditLayoutMenu::TypeName);
    engine::ComponentRegistry::Register<Counter>(Counter::TypeName);
    engine::ComponentRegistry::Register<IngameMenu>(IngameMenu::TypeName);
    engine::ComponentRegistry::Register<Speedometer>(Speedometer::TypeName);
    engine::ComponentRegistry::Register<UICarCondition>(UICarCondition::TypeName);
    engine::ComponentRegistry::Register<UIManualRev>(UIManualRev::TypeName);
    engine::ComponentRegistry::Register<UIEvent>(UIEvent::TypeName);
    engine::ComponentRegistry::Register<UIRival>(UIRival::TypeName);
    engine::ComponentRegistry::Register<UIFollowTarget>(UIFollowTarget::TypeName);
    // The mode menus have names of their own beside the plain IngameMenu, so a template picks a
    // mode's class by its type name.
    engine::ComponentRegistry::Register<Championship_IngameMenu>(Championship_IngameMenu::TypeName);
    engine::ComponentRegistry::Register<Drift_IngameMenu>(Drift_IngameMenu::TypeName);
    engine::ComponentRegistry::Register<Endurance_IngameMenu>(Endurance_IngameMenu::TypeName);
    engine::ComponentRegistry::Register<Rallycross_IngameMenu>(Rallycross_IngameMenu::TypeName);
    engine::ComponentRegistry::Register<TimeTrial_IngameMenu>(TimeTrial_IngameMenu::TypeName);
    engine::ComponentRegistry::Register<VS_IngameMenu>(VS_IngameMenu::TypeName);
    // The Replay and Tutorial qualifiers matter to C++ only; the registered name is whatever
    // TypeName holds.
    engine::ComponentRegistry::Register<Replay::RaceRecorder>(Replay::RaceRecorder::TypeName);
    engine::ComponentRegistry::Register<Replay::RaceReplayer>(Replay::RaceReplayer::TypeName);
    engine::ComponentRegistry::Register<Tutorial::Replayer>(Tutorial::Replayer::TypeName);
    engine::ComponentRegistry::Register<Tutorial::Benchmark>(Tutorial::Benchmark::TypeName);
    // The overlay template that HudServices builds in code names this type, so the entry is needed
    // even if no content file uses it.
    engine::ComponentRegistry::Register<Tutorial::GameTypeTutorialMenu>(Tutorial::GameTypeTutorialMenu::TypeName);
    engine::ComponentRegistry::Register<PauseMenu>(PauseMenu::TypeName);
    engine::ComponentRegistry::Register<LeaveMatchMenu>(LeaveMatchMenu::TypeName);
    engine::ComponentRegistry::Register<SettingsMenu>(SettingsMenu::TypeName);
    engine::ComponentRegistry::Register<FinishMenu>(FinishMenu::TypeName);
    engine::ComponentRegistry::Register<FinishMenuResults>(FinishMenuResults::TypeName);
    engine::ComponentRegistry::Register<FinishResultRow>(FinishResultRow::TypeName);
    engine::ComponentRegistry::Register<RaceResults>(RaceResults::TypeName);
    engine::ComponentRegistry::Register<Championship_FinishMenu>(Championship_FinishMenu::TypeName);
    engine::ComponentRegistry::Register<Drift_TimeTrial_FinishMenu>(Drift_TimeTrial_FinishMenu::TypeName);
    engine::ComponentRegistry::Register<VS_FinishMenu>(VS_FinishMenu::TypeName);
    // The plural and the singular are two types; pairing one with the other's TypeName would
    // compile but give templates the wrong class.
    engine::ComponentRegistry::Register<EliminatedRacers>(EliminatedRacers::TypeName);
    engine::ComponentRegistry::Register<EliminatedRacer>(EliminatedRacer::TypeName);
}

} // namespace Module::UI
