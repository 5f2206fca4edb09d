#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Module::Core {

class GameMode;

// The concrete game mode classes by the type names their assets give: each mode registers its class at boot, and
// the mode database makes each listed asset as its class.
class GameModeClasses {
public:
    using Factory = std::function<std::unique_ptr<GameMode>()>;

    static void Register(std::string typeName, Factory factory);
    template <typename T> static void Register(std::string typeName) {
        Register(std::move(typeName), [] { return std::make_unique<T>(); });
    }
    // A new mode of the class; null for a type name no class has.
    static std::unique_ptr<GameMode> Make(std::string_view typeName);
};

} // namespace Module::Core
