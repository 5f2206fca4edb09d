/*
 * Edits one UTF-8 string around a caret held as a byte offset. Typed text, pasted text and new
 * lines all go through Type, which filters and limits them, while the other keys move the caret or
 * erase whole characters. Press tells the caller whether editing goes on, is done or was
 * cancelled.
 */
#include "engine/device/TextEditor.h"

#include "engine/core/Utf16Text.h"
#include "engine/device/Clipboard.h"

namespace engine {

namespace {

// UTF-8 bytes of the form 10xxxxxx continue a character: in C3 A9 the second byte masks to 0x80,
// the first to 0xC0.
bool IsContinuationByte(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0u) == 0x80u;
}

} // namespace

void TextEditor::Begin(std::string_view value, bool lines, std::size_t limit) {
    multiLine = lines;
    maxUnits = limit;
    text = limit == 0 ? std::string(value) : Utf16Text::Prefix(value, limit);
    composition.clear();
    caret = text.size();
}

void TextEditor::Type(std::string_view typed) {
    composition.clear();
    // Filtering comes before the limit, so dropped bytes use up no room: with 2 units left on a
    // single line, "a\nbc" becomes "abc" and then "ab".
    std::string accepted = Accepted(typed);
    if (maxUnits != 0) {
        const std::size_t used = Utf16Text::Length(text);
        // The comparison keeps the unsigned subtraction from wrapping when the text is already
        // full.
        accepted = used >= maxUnits ? std::string() : Utf16Text::Prefix(accepted, maxUnits - used);
    }
    text.insert(caret, accepted);
    caret += accepted.size();
}

TextEditor::Outcome TextEditor::Press(Key key, bool shift) {
    switch (key) {
    case Key::Backspace: {
        // At offset 0 the start equals the caret and nothing is erased.
        const std::size_t start = PreviousCharacter(caret);
        text.erase(start, caret - start);
        caret = start;
        break;
    }
    case Key::Delete:
        text.erase(caret, NextCharacter(caret) - caret);
        break;
    case Key::Left:
        caret = PreviousCharacter(caret);
        break;
    case Key::Right:
        caret = NextCharacter(caret);
        break;
    case Key::Home:
        caret = LineStart();
        break;
    case Key::End:
        caret = LineEnd();
        break;
    case Key::Enter:
        if (!(shift && multiLine)) {
            return Outcome::Done;
        }
        Type("\n");
        break;
    case Key::Escape:
        return Outcome::Cancelled;
    case Key::Paste:
        Type(Clipboard::GetText());
        break;
    case Key::Copy:
        Clipboard::SetText(text);
        break;
    }
    return Outcome::Editing;
}

// Steps back at least one byte, then on to the character's first byte: in 61 C3 A9, offset 3 goes
// to 1.
std::size_t TextEditor::PreviousCharacter(std::size_t offset) const {
    if (offset == 0) {
        return 0;
    }
    --offset;
    while (offset > 0 && IsContinuationByte(text[offset])) {
        --offset;
    }
    return offset;
}

std::size_t TextEditor::NextCharacter(std::size_t offset) const {
    if (offset >= text.size()) {
        return text.size();
    }
    ++offset;
    while (offset < text.size() && IsContinuationByte(text[offset])) {
        ++offset;
    }
    return offset;
}

std::size_t TextEditor::LineStart() const {
    // The search starts before the caret, so a break right at the caret, which ends this line, is
    // not taken for its start. In "ab\ncd" caret 2 gives 0 and caret 4 gives 3. Caret 0 is handled
    // apart because 0 - 1 would wrap.
    const std::size_t lineBreak = caret == 0 ? std::string::npos : text.rfind('\n', caret - 1);
    return lineBreak == std::string::npos ? 0 : lineBreak + 1;
}

std::size_t TextEditor::LineEnd() const {
    const std::size_t lineBreak = text.find('\n', caret);
    return lineBreak == std::string::npos ? text.size() : lineBreak;
}

std::string TextEditor::Accepted(std::string_view typed) const {
    std::string accepted;
    accepted.reserve(typed.size());
    for (char byte : typed) {
        if (byte != '\r' && (byte != '\n' || multiLine)) {
            accepted.push_back(byte);
        }
    }
    return accepted;
}

} // namespace engine
