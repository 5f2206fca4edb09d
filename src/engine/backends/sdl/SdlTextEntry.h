#pragma once

#include "engine/device/TextEditor.h"

#include <SDL_events.h>

namespace engine::sdl {

// The text entry typed at the window's keyboard: while one is open SDL's text input runs, its text and composition
// events and the editing keys edit the entry's text, and Enter or Escape ends it. The keys pressed meanwhile are the
// entry's, not the game's.
class SdlTextEntry {
public:
    // Follows the entry before a pump: starts on one just opened (or one whose text its opener replaced), and stops
    // the text input once none is open.
    void Sync();
    // Takes an event of the open entry's; false for any other.
    bool Handle(const SDL_Event& event);

    const TextEditor& Editor() const { return editor; }
    bool Editing() const { return editing; }

private:
    bool HandleKey(const SDL_KeyboardEvent& event);
    void Apply(TextEditor::Outcome outcome);

    TextEditor editor;
    bool editing = false;
};

} // namespace engine::sdl
