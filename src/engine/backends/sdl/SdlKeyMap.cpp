/*
 * Translates SDL scancodes, which name positions on the keyboard rather than printed characters,
 * into engine keys. Letters and the digits 1 to 9 are computed as offsets within a run; other
 * scancodes are looked up in a table.
 */
#include "engine/backends/sdl/SdlKeyMap.h"

#include <algorithm>
#include <array>
#include <utility>

namespace engine::sdl {

namespace {

// The named keys outside the letter and digit runs; keypad Enter and the back key double for Return and Escape.
constexpr std::array<std::pair<SDL_Scancode, Key>, 20> NamedKeys = {{
    {SDL_SCANCODE_0, Key::Alpha0},
    {SDL_SCANCODE_SPACE, Key::Space},
    {SDL_SCANCODE_RETURN, Key::Return},
    {SDL_SCANCODE_KP_ENTER, Key::Return},
    {SDL_SCANCODE_ESCAPE, Key::Escape},
    {SDL_SCANCODE_AC_BACK, Key::Escape},
    {SDL_SCANCODE_BACKSPACE, Key::Backspace},
    {SDL_SCANCODE_TAB, Key::Tab},
    {SDL_SCANCODE_DELETE, Key::Delete},
    {SDL_SCANCODE_LSHIFT, Key::LeftShift},
    {SDL_SCANCODE_RSHIFT, Key::RightShift},
    {SDL_SCANCODE_LCTRL, Key::LeftControl},
    {SDL_SCANCODE_RCTRL, Key::RightControl},
    {SDL_SCANCODE_LALT, Key::LeftAlt},
    {SDL_SCANCODE_RALT, Key::RightAlt},
    {SDL_SCANCODE_UP, Key::UpArrow},
    {SDL_SCANCODE_DOWN, Key::DownArrow},
    {SDL_SCANCODE_LEFT, Key::LeftArrow},
    {SDL_SCANCODE_RIGHT, Key::RightArrow},
    {SDL_SCANCODE_UNKNOWN, Key::None},
}};

// Holds only while the Key enum lists its letters, and Alpha1 to Alpha9, without gaps and in SDL's
// order: SDL_SCANCODE_C is 2 past A, so it gives the key 2 past Key::A.
Key Offset(Key first, int steps) {
    return static_cast<Key>(static_cast<int>(first) + steps);
}

} // namespace

Key KeyFromScancode(SDL_Scancode scancode) {
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
        return Offset(Key::A, scancode - SDL_SCANCODE_A);
    }
    // SDL places 0 after 9, so 0 is outside this run and comes from the table.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) {
        return Offset(Key::Alpha1, scancode - SDL_SCANCODE_1);
    }
    auto it =
        std::find_if(NamedKeys.begin(), NamedKeys.end(), [&](const auto& entry) { return entry.first == scancode; });
    return it == NamedKeys.end() ? Key::None : it->second;
}

} // namespace engine::sdl
