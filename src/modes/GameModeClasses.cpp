#include "modes/GameModeClasses.h"

#include "engine/core/StaticState.h"
#include "modes/GameMode.h"

#include <map>

namespace Module::Core {

namespace {

std::map<std::string, GameModeClasses::Factory, std::less<>>& Factories() {
    static std::map<std::string, GameModeClasses::Factory, std::less<>> factories;
    // The game's shutdown forgets the classes with the modes; the next boot registers them again.
    [[maybe_unused]] static const bool resetRegistered = engine::StaticState::AddReset([] { factories.clear(); });
    return factories;
}

} // namespace

void GameModeClasses::Register(std::string typeName, Factory factory) {
    Factories()[std::move(typeName)] = std::move(factory);
}

std::unique_ptr<GameMode> GameModeClasses::Make(std::string_view typeName) {
    const auto& factories = Factories();
    const auto found = factories.find(typeName);
    return found != factories.end() ? found->second() : nullptr;
}

} // namespace Module::Core
