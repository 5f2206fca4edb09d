/*
 * Connects SDL's keyboard and text input events to a TextEditor and copies the result into the
 * shared TextEntry. Sync starts and stops the editing session; between those points Handle takes
 * the events, and Apply publishes the editor's text, caret and composition, then ends the entry if
 * the outcome calls for it.
 */
#include "engine/backends/sdl/SdlTextEntry.h"

#include "engine/device/TextEntry.h"

#include <SDL.h>

#include <optional>

namespace engine::sdl {

namespace {

// V and C count as editing keys only with Ctrl held. Without it they give nothing here, and the
// letter arrives as SDL_TEXTINPUT instead.
std::optional<TextEditor::Key> EditingKey(const SDL_Keysym& keysym) {
    const bool control = (keysym.mod & KMOD_CTRL) != 0;
    switch (keysym.sym) {
    case SDLK_BACKSPACE:
        return TextEditor::Key::Backspace;
    case SDLK_DELETE:
        return TextEditor::Key::Delete;
    case SDLK_LEFT:
        return TextEditor::Key::Left;
    case SDLK_RIGHT:
        return TextEditor::Key::Right;
    case SDLK_HOME:
        return TextEditor::Key::Home;
    case SDLK_END:
        return TextEditor::Key::End;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return TextEditor::Key::Enter;
    case SDLK_ESCAPE:
        return TextEditor::Key::Escape;
    case SDLK_v:
        return control ? std::optional(TextEditor::Key::Paste) : std::nullopt;
    case SDLK_c:
        return control ? std::optional(TextEditor::Key::Copy) : std::nullopt;
    default:
        return std::nullopt;
    }
}

} // namespace

void SdlTextEntry::Sync() {
    const bool open = TextEntry::IsOpen();
    // Apply writes the editor's text back after each edit, so a difference here marks a text set
    // from outside. Without that write the next Sync would restart the editor and drop what was
    // typed.
    if (open && (!editing || TextEntry::Text() != editor.Text())) {
        const TextEntry::Options& options = TextEntry::CurrentOptions();
        editor.Begin(TextEntry::Text(), options.multiLine, options.maxUnits);
        if (!editing) {
            SDL_StartTextInput();
        }
        editing = true;
    } else if (!open && editing) {
        SDL_StopTextInput();
        // Clears a half-composed text, which gets no further events once the text input has
        // stopped.
        editor.Compose({});
        editing = false;
    }
}

bool SdlTextEntry::Handle(const SDL_Event& event) {
    // `editing` stays true until the next Sync, so the second test refuses events that arrive
    // after the entry was closed in between.
    if (!editing || !TextEntry::IsOpen()) {
        return false;
    }
    switch (event.type) {
    case SDL_TEXTINPUT:
        editor.Type(event.text.text);
        Apply(TextEditor::Outcome::Editing);
        return true;
    case SDL_TEXTEDITING:
        editor.Compose(event.edit.text);
        // A composition is not yet part of the text, so only the caret and composition are
        // published.
        TextEntry::SetEditing(editor.Caret(), editor.Composition());
        return true;
    case SDL_KEYDOWN:
        return HandleKey(event.key);
    default:
        return false;
    }
}

bool SdlTextEntry::HandleKey(const SDL_KeyboardEvent& event) {
    if (const auto key = EditingKey(event.keysym)) {
        Apply(editor.Press(*key, (event.keysym.mod & KMOD_SHIFT) != 0));
    }
    // Every key pressed while typing is the entry's; releases still reach the game so nothing stays held.
    return true;
}

void SdlTextEntry::Apply(TextEditor::Outcome outcome) {
    // The text goes out before End, so the entry closes with its final content.
    TextEntry::SetText(editor.Text());
    TextEntry::SetEditing(editor.Caret(), editor.Composition());
    if (outcome != TextEditor::Outcome::Editing) {
        TextEntry::End(outcome == TextEditor::Outcome::Done);
    }
}

} // namespace engine::sdl
