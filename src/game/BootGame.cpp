#include "game/BootGame.h"

#include "cars/CarsComponents.h"
#include "cars/catalogue/CarCatalogueService.h"
#include "data/services/EngineDeviceServices.h"
#include "data/settings/PlayerInputSettings.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/StaticState.h"
#include "engine/math/Random.h"
#include "engine/time/Time.h"
#include "foundation/FoundationComponents.h"
#include "game/BootScene.h"
#include "modes/ModesServices.h"
#include "online/OnlineServices.h"
#include "race/RaceComponents.h"
#include "race/racers/RacerCarService.h"
#include "ui/UIComponents.h"
#include "ui/localization/LocalizationService.h"

void BootGame(const BootOptions& options) {
    engine::Engine::Boot();
    engine::Random::Shared().InitState(options.seed);
    engine::Time::SetTargetFrameRate(options.frameRate);
    OstrelLib::RegisterFoundationComponents();
    Module::Cars::RegisterCarsComponents();
    Module::UI::RegisterUIComponents();
    Module::Core::RegisterRaceComponents();
    engine::ComponentRegistry::Register<BootScene>(BootScene::TypeName);
    Module::Cars::CarCatalogueService::Install();
    Module::Core::RacerCarService::Install();
    Module::Core::ModesServices::Install();
    EngineDeviceServices::Install();
    Module::Localization::LocalizationService::Install();
    PlayerInputSettings::Install();
    Module::Online::InstallOnlineServices();
}

void ShutdownGame() {
    // Objects first: their destroy hooks still reach the services and events they used.
    engine::Engine::Shutdown();
    engine::StaticState::ResetAll();
}
