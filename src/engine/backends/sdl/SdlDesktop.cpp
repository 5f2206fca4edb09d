/*
 * Wraps SDL's clipboard and URL calls, logging SDL's error when setting the text or opening an
 * address fails.
 */
#include "engine/backends/sdl/SdlDesktop.h"

#include "engine/core/Log.h"

#include <SDL.h>

#include <memory>

namespace engine::sdl {

void SdlClipboard::SetText(const std::string& text) {
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        Log::Warning("The clipboard could not take the text: {}", SDL_GetError());
    }
}

std::string SdlClipboard::GetText() {
    // The caller owns SDL's buffer and must release it with SDL_free, which happens here after the
    // copy.
    std::unique_ptr<char, decltype(&SDL_free)> text(SDL_GetClipboardText(), &SDL_free);
    return text ? std::string(text.get()) : std::string();
}

bool OpenUrlOnDesktop(std::string_view url) {
    // A string_view need not end in a null, so it is copied first.
    if (SDL_OpenURL(std::string(url).c_str()) != 0) {
        Log::Warning("The address could not be opened: {}", SDL_GetError());
        return false;
    }
    return true;
}

} // namespace engine::sdl
