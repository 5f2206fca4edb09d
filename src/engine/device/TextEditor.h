#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// The editing of a text entry's text by a window's keyboard: typed and composed text at a caret, the editing keys, and
// the clipboard. The text never grows beyond the limit in UTF-16 units and is never cut inside a character; the
// caret always stands between two characters (a byte offset into the UTF-8 text).
class TextEditor {
public:
    enum class Key { Backspace, Delete, Left, Right, Home, End, Enter, Escape, Paste, Copy };
    enum class Outcome { Editing, Done, Cancelled };

    // Starts on the text with the caret at its end. 0: no limit.
    void Begin(std::string_view text, bool multiLine, std::size_t maxUnits);

    // Committed text at the caret, as much of it as the limit leaves room for; ends the composition.
    void Type(std::string_view typed);
    // The text an input method is still composing, shown at the caret but not yet part of the text.
    void Compose(std::string_view composing) { composition = composing; }
    // An editing key; `shift` turns Enter into a new line when several lines are allowed.
    Outcome Press(Key key, bool shift = false);

    const std::string& Text() const { return text; }
    std::size_t Caret() const { return caret; }
    const std::string& Composition() const { return composition; }

private:
    std::size_t PreviousCharacter(std::size_t offset) const;
    std::size_t NextCharacter(std::size_t offset) const;
    std::size_t LineStart() const;
    std::size_t LineEnd() const;
    // The typed text without what the entry cannot hold: line breaks where one line is allowed, carriage returns.
    std::string Accepted(std::string_view typed) const;

    std::string text;
    std::string composition;
    std::size_t caret = 0;
    bool multiLine = false;
    std::size_t maxUnits = 0;
};

} // namespace engine
