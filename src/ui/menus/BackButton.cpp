/*
 * Runs the base button's click first, then hands the press to the menu system, if there is one.
 */
#include "ui/menus/BackButton.h"

#include "ui/menus/MenuSystem.h"

namespace Module::UI {

void BackButton::ButtonClick() {
    UIHighlightButton::ButtonClick();
    if (MenuSystem* menus = MenuSystem::Instance()) {
        menus->OnBackPressed();
    }
}

} // namespace Module::UI
