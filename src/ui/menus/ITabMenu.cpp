/*
 * Searches by the tab interface and cross-casts the match to Menu; a match that is no Menu gives
 * null.
 */
#include "ui/menus/ITabMenu.h"

#include "engine/core/SceneObject.h"
#include "ui/menus/Menu.h"

namespace Module::UI {

Menu* ITabMenu::Find(const engine::SceneObject& from) {
    return dynamic_cast<Menu*>(from.FindInParents<ITabMenu>(true));
}

} // namespace Module::UI
