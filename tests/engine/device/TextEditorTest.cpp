/*
 * Drives a TextEditor directly with key presses, typed text and compositions, then reads back its
 * text, caret and outcome. Carets are byte offsets into the UTF-8 text, while the limit given to
 * Begin counts units, so one character can weigh differently in each. The flag in the middle of
 * Begin's arguments admits line breaks, and a limit of 0 means none.
 */
#include "engine/device/TextEditor.h"

#include "engine/device/Clipboard.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::TextEditor;
using Key = engine::TextEditor::Key;
using Outcome = engine::TextEditor::Outcome;

// A two-unit character (four UTF-8 bytes) and a one-unit character of two bytes.
const std::string Car = "\xF0\x9F\x9A\x97";
const std::string EAcute = "\xC3\xA9";

using TextEditorTest = testing_support::EngineTest;

// One row of the table: the keys pressed in order on the common start text, then the text and the
// caret's byte offset they must leave.
struct KeyCase {
    const char* name;
    std::vector<Key> keys;
    std::string text;
    std::size_t caret;
};

TEST_F(TextEditorTest, EditingKeysMoveAndEraseWholeCharacters) {
    const std::string start = "a" + EAcute + Car + "b";
    // The start text is 1 + 2 + 4 + 1 = 8 bytes with the caret after the last. Left twice goes
    // from 8 to 7 and then over the four-byte character to 3, so Delete there removes all four
    // bytes and the caret stays at 3.
    const std::vector<KeyCase> cases = {
        {"backspace at the end", {Key::Backspace}, "a" + EAcute + Car, 1 + 2 + 4},
        {"backspace over a two-unit character", {Key::Left, Key::Backspace}, "a" + EAcute + "b", 3},
        {"left then delete", {Key::Left, Key::Left, Key::Delete}, "a" + EAcute + "b", 3},
        {"home then delete", {Key::Home, Key::Delete}, EAcute + Car + "b", 0},
        {"home then backspace", {Key::Home, Key::Backspace}, start, 0},
        {"delete at the end", {Key::Delete}, start, start.size()},
        {"right at the end", {Key::Right}, start, start.size()},
        {"home, right, right", {Key::Home, Key::Right, Key::Right}, start, 3},
        {"home then end", {Key::Home, Key::End}, start, start.size()},
    };
    for (const KeyCase& test : cases) {
        // A new editor for each row, so no row starts from the text or caret the last one left.
        TextEditor editor;
        editor.Begin(start, false, 0);
        for (Key key : test.keys) {
            EXPECT_EQ(editor.Press(key), Outcome::Editing) << test.name;
        }
        EXPECT_EQ(editor.Text(), test.text) << test.name;
        EXPECT_EQ(editor.Caret(), test.caret) << test.name;
    }
}

TEST_F(TextEditorTest, TypingAtTheCaretStopsAtTheLimitWithoutSplittingACharacter) {
    TextEditor editor;
    editor.Begin("abcdef", false, 4);
    EXPECT_EQ(editor.Text(), "abcd");
    // From "abcd" this leaves three of the four units used, so exactly one is free for what is
    // typed at the start.
    editor.Press(Key::Backspace);
    editor.Press(Key::Home);
    editor.Type(Car);
    EXPECT_EQ(editor.Text(), "abc") << "two units do not fit in the one left";
    // The accented letter takes the last unit and "xy" is dropped: the part that fits is kept
    // instead of the whole string being refused. The caret is 2 because that letter has two bytes.
    editor.Type(EAcute + "xy");
    EXPECT_EQ(editor.Text(), EAcute + "abc");
    EXPECT_EQ(editor.Caret(), 2u);
}

TEST_F(TextEditorTest, CompositionIsShownApartUntilCommitted) {
    TextEditor editor;
    editor.Begin("ab", false, 0);
    editor.Press(Key::Left);
    editor.Compose("ka");
    EXPECT_EQ(editor.Text(), "ab");
    EXPECT_EQ(editor.Composition(), "ka");
    // Typing commits: the character goes in at the caret, between the two letters, and the pending
    // composition is cleared.
    editor.Type("\xE3\x81\x8B");
    // The literal is split because b is a hex digit and would otherwise be read as part of the
    // escape before it.
    EXPECT_EQ(editor.Text(), "a\xE3\x81\x8B"
                             "b");
    EXPECT_TRUE(editor.Composition().empty());
}

TEST_F(TextEditorTest, EnterEndsOrBreaksTheLineAndEscapeCancels) {
    TextEditor single;
    single.Begin("one", false, 0);
    EXPECT_EQ(single.Press(Key::Enter, true), Outcome::Done) << "one line: Shift+Enter ends too";
    // Done is only reported to the caller; the editor still takes text typed after it.
    single.Type("a\r\nb");
    EXPECT_EQ(single.Text(), "oneab") << "line breaks are dropped from one line";
    EXPECT_EQ(single.Press(Key::Escape), Outcome::Cancelled);

    TextEditor lines;
    lines.Begin("one", true, 0);
    EXPECT_EQ(lines.Press(Key::Enter, true), Outcome::Editing);
    lines.Type("two");
    EXPECT_EQ(lines.Text(), "one\ntwo");
    // The caret is at 7, after "one\ntwo". Home stops at 4, just past the break, and Left then
    // crosses the break to 3, so the next Home and End move between 0 and 3 on the first line.
    lines.Press(Key::Home);
    EXPECT_EQ(lines.Caret(), 4u) << "home goes to the start of the caret's line";
    lines.Press(Key::Left);
    lines.Press(Key::Home);
    EXPECT_EQ(lines.Caret(), 0u);
    lines.Press(Key::End);
    EXPECT_EQ(lines.Caret(), 3u);
    EXPECT_EQ(lines.Press(Key::Enter), Outcome::Done);
}

TEST_F(TextEditorTest, CopyAndPasteGoThroughTheClipboardWithinTheLimit) {
    TextEditor editor;
    editor.Begin("ab", false, 5);
    editor.Press(Key::Copy);
    EXPECT_EQ(engine::Clipboard::GetText(), "ab");
    engine::Clipboard::SetText("cd" + Car);
    // The limit of 5 leaves three units after "ab"; c and d use two of them, and one is too few
    // for the last character.
    editor.Press(Key::Paste);
    EXPECT_EQ(editor.Text(), "abcd") << "the pasted character of two units does not fit";
}

} // namespace
