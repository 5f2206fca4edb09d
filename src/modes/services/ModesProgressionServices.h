#pragma once

#include "data/services/ServiceSlot.h"

namespace engine {
class Prefab;
}

namespace Module::Core {

class IRankingMenu;
class IRewardSequenceListener;

// What the game modes ask of the progression menus. The menus install their implementation; without one no
// template holds a ranking menu and the bonus-spin screen never opens.
class ModesProgressionServices : public ServiceSlot<ModesProgressionServices> {
public:
    virtual ~ModesProgressionServices() = default;

    // The ranking menu at the root of the template; null when it holds none.
    virtual IRankingMenu* RankingMenu(const engine::Prefab& menuTemplate) {
        (void)menuTemplate;
        return nullptr;
    }
    // The career's reward sequence: the queued packs, the level-up when asked and the season's completion at the
    // end, then the listener hears of it (PopupSequenceMenu.OpenForCareer). Without the menus it ends at once.
    virtual void OpenForCareer(IRewardSequenceListener& listener, bool showLevelUp, bool seasonCompleted);
    // EventDetailMenu.Show, EventsMenu.Show, CareerMenu.Show.
    virtual void ShowEventDetailMenu() {}
    virtual void ShowEventsMenu() {}
    virtual void ShowCareerMenu() {}
    // The season's bonus spins when prizes wait, else back to the career menu (LuckyTimeMenu.OpenSeasonComplete).
    virtual void OpenSeasonComplete() {}
    // Shows the bonus-spin screen for LuckyTimeSettings.car (LuckyTimeMenu.Show).
    virtual void ShowLuckyTimeMenu() {}
    // The bonus race's loading screen (BonusGameLoadingMenu), and its close, which reopens the menu before it.
    virtual void ShowBonusGameLoadingMenu() {}
    virtual void CloseBonusGameLoadingMenu() {}
    // The collector corner on its bonus-games tab (CollectorCornerMenu.OpenBonusGames).
    virtual void OpenBonusGames() {}
};

} // namespace Module::Core
