#pragma once

#include "data/records/Currency.h"
#include "engine/tasks/Task.h"
#include "ui/menus/MenuTemplate.h"
#include "ui/widgets/UIOstrelButton.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace Module::UI {

class Menu;

// The button a menu template uses to open another menu. The menus whose content lives in separately loaded
// settings assets first get the loading cover and a wait for those assets, with every button locked meanwhile; the
// store also makes sure its service is initialised.
//
// Template data: the button's, plus "openMenu" (the menu's template name) and "fund" (the store tab, a FundType).
class OpenMenuButton : public UIOstrelButton {
public:
    static constexpr const char* TypeName = "OpenMenuButton";

    // The menus with an opener of their own, in the order a menu's class is tested against them.
    enum class Opener : std::uint8_t { Store, CollectorCorner, Trophies, Profile, DailyRewards, Garage, Messages };

    // Which opener serves a menu class (and the classes derived from it). The subsystems that own those menus
    // register them when they register their components.
    template <typename TMenu> static void Register(Opener opener) {
        Register(opener, [](const Menu& menu) { return dynamic_cast<const TMenu*>(&menu) != nullptr; });
    }
    static void Register(Opener opener, std::function<bool(const Menu&)> isOfClass);
    // The opener of the menu's class; none for a menu opened plainly.
    static std::optional<Opener> OpenerOf(const Menu& menu);

    MenuTemplate openMenu;
    FundType fund = FundType::Cash;

    void ButtonClick() override;
    void Deserialize(const engine::Json& data) override;

protected:
    void OnStart() override;

private:
    static engine::Task<void> OpenStoreAsync(MenuTemplate menu, FundType fund);
    static engine::Task<void> OpenWithCoverAsync(MenuTemplate menu, Opener opener);
    static engine::Task<void> OpenWhenLoadedAsync(MenuTemplate menu, Opener opener);
};

} // namespace Module::UI
