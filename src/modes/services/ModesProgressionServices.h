#pragma once

#include "data/services/ServiceSlot.h"

namespace engine {
class Prefab;
}

namespace Module::Core {

class IRankingMenu;

// What the game modes ask of the progression menus. The menus install their implementation; without one no
// template holds a ranking menu.
class ModesProgressionServices : public ServiceSlot<ModesProgressionServices> {
public:
    virtual ~ModesProgressionServices() = default;

    // The ranking menu at the root of the template; null when it holds none.
    virtual IRankingMenu* RankingMenu(const engine::Prefab& menuTemplate) {
        (void)menuTemplate;
        return nullptr;
    }
};

} // namespace Module::Core
