#pragma once

#include <string_view>

namespace Module::Core {

class GameType;

// The race-type assets (content/gametypes) by name, each loaded as its own race type's class.
class GameTypeAssets {
public:
    // The loaded race type; null, logged, for a name that is no race type's asset or whose data is missing.
    static GameType* Load(std::string_view name);
};

} // namespace Module::Core
