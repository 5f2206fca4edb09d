#pragma once

namespace Module::UI {

// The context a menu belongs to, as a type argument: it picks the template table and the sound table.
class MenuType {
protected:
    MenuType() = default;
};

// Menus of the menu scene.
class Main final : public MenuType {};

// Menus of the race scene.
class Ingame final : public MenuType {};

} // namespace Module::UI
