/*
 * Boots and shuts down the game in a fixed order. BootGame starts the engine, seeds the shared
 * random stream, registers the components and, only if no name was refused, installs the services;
 * a refusal undoes the boot and throws. ShutdownGame serves that failure path as well as outside
 * callers.
 */
#include "game/BootGame.h"

#include "cars/CarsComponents.h"
#include "cars/CarsServices.h"
#include "data/DataServices.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/StaticState.h"
#include "engine/math/Random.h"
#include "foundation/FoundationComponents.h"
#include "hud/HudComponents.h"
#include "hud/HudServices.h"
#include "modes/ModesServices.h"
#include "online/OnlineComponents.h"
#include "online/OnlineServices.h"
#include "presentation/PresentationComponents.h"
#include "presentation/PresentationServices.h"
#include "race/RaceComponents.h"
#include "race/RaceServices.h"
#include "store/StoreInstall.h"
#include "ui/UIComponents.h"
#include "ui/UIServices.h"

#include <string>
#include <vector>

namespace {

void RegisterComponents() {
    OstrelLib::RegisterFoundationComponents();
    Module::Cars::RegisterCarsComponents();
    Module::UI::RegisterUIComponents();
    Module::Core::RegisterRaceComponents();
    Module::Presentation::RegisterPresentationComponents();
    Module::UI::RegisterHudComponents();
    Module::Online::RegisterOnlineComponents();
}

// Each subsystem installs what it provides to the ones below it, lowest first.
void InstallServices() {
    InstallDataServices();
    Module::Cars::InstallCarsServices();
    Module::UI::InstallUIServices();
    Module::Core::InstallRaceServices();
    Module::Core::ModesServices::Install();
    Module::Presentation::PresentationServices::Install();
    Module::UI::HudServices::Install();
    Module::Online::InstallOnlineServices();
    Module::Store::InstallStoreServices();
}

// Builds one sentence from the names: for A and B it lists 'A', 'B' and uses "are", for a single
// name it uses "is". Expects at least one name, which the caller's check ensures.
std::string RefusalMessage(const std::vector<std::string>& refused) {
    std::string names;
    for (const std::string& name : refused) {
        names += (names.empty() ? "'" : ", '") + name + "'";
    }
    return "The game cannot boot: the component type " + names + (refused.size() == 1 ? " is" : " are") +
           " registered twice";
}

} // namespace

void BootGame(const BootOptions& options) {
    engine::Engine::Boot();
    // Comes before registration and installation, so a draw they make from the shared stream
    // follows the seed too.
    engine::Random::Shared().InitState(options.seed);
    RegisterComponents();
    if (const std::vector<std::string>& refused = engine::ComponentRegistry::Refused(); !refused.empty()) {
        // The names are copied into the message before ShutdownGame resets the statics, since
        // refused may refer to registry state.
        const std::string message = RefusalMessage(refused);
        ShutdownGame();
        throw BootError(message);
    }
    InstallServices();
}

void ShutdownGame() {
    // Objects first: their destroy hooks still reach the services and events they used.
    engine::Engine::Shutdown();
    engine::StaticState::ResetAll();
}
