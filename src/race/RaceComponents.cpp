/*
 * Fills the engine's component registry with the race flow and track component types. Each entry
 * pairs a class with its own TypeName constant, so the text looked up and the class's constant
 * cannot drift apart. Nothing is collected automatically: a new race component needs both its
 * include and a line here. The function has to run before scene or prefab data that names these
 * types is loaded.
 */
#include "race/RaceComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "race/flow/GameManager.h"
#include "race/track/AutoDestruct.h"
#include "race/track/AutoSpeedTrigger.h"
#include "race/track/CheckpointTrigger.h"
#include "race/track/DriftSegmentTrigger.h"
#include "race/track/DriftSegments.h"
#include "race/track/JokerFlashTrigger.h"
#include "race/track/JokerTrigger.h"
#include "race/track/LapTrigger.h"
#include "race/track/ModeSceneObjects.h"
#include "race/track/Podium.h"
#include "race/track/SignTrigger.h"
#include "race/track/Spawnpoint.h"
#include "race/track/TrackSettings.h"
#include "race/track/TunnelTrigger.h"
#include "race/track/TurboTrigger.h"

namespace Module::Core {

void RegisterRaceComponents() {
    engine::ComponentRegistry::Register<GameManager>(GameManager::TypeName);
    // TypeName is the key that data refers to, so changing its text also means changing the scenes
    // and prefabs that use it.
    engine::ComponentRegistry::Register<CheckpointTrigger>(CheckpointTrigger::TypeName);
    engine::ComponentRegistry::Register<LapTrigger>(LapTrigger::TypeName);
    engine::ComponentRegistry::Register<JokerTrigger>(JokerTrigger::TypeName);
    engine::ComponentRegistry::Register<JokerFlashTrigger>(JokerFlashTrigger::TypeName);
    engine::ComponentRegistry::Register<SignTrigger>(SignTrigger::TypeName);
    engine::ComponentRegistry::Register<TunnelTrigger>(TunnelTrigger::TypeName);
    engine::ComponentRegistry::Register<TurboTrigger>(TurboTrigger::TypeName);
    engine::ComponentRegistry::Register<AutoSpeedTrigger>(AutoSpeedTrigger::TypeName);
    engine::ComponentRegistry::Register<AutoDestruct>(AutoDestruct::TypeName);
    engine::ComponentRegistry::Register<TrackSettings>(TrackSettings::TypeName);
    engine::ComponentRegistry::Register<Spawnpoint>(Spawnpoint::TypeName);
    engine::ComponentRegistry::Register<ModeSceneObjects>(ModeSceneObjects::TypeName);
    engine::ComponentRegistry::Register<Podium>(Podium::TypeName);
    engine::ComponentRegistry::Register<DriftSegments>(DriftSegments::TypeName);
    engine::ComponentRegistry::Register<DriftSegmentTrigger>(DriftSegmentTrigger::TypeName);
}

} // namespace Module::Core
