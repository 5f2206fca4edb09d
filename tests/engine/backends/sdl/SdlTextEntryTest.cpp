/*
 * Drives an open text entry with queued SDL events. The tests push text and key events, run a
 * frame so that the platform delivers them, then read the entry's text and status. Events pushed
 * before one frame are applied in the order pushed, so a whole editing sequence is judged by its
 * final text.
 */
#include "engine/backends/sdl/SdlDesktop.h"
#include "engine/backends/sdl/SdlInputTest.h"
#include "engine/device/Clipboard.h"
#include "engine/device/TextEntry.h"

#include <cstring>
#include <memory>
#include <string>

namespace {

using engine::TextEntry;
using sdl_test::SdlInputTest;

class SdlTextEntryTest : public SdlInputTest {
protected:
    void TearDown() override {
        // The entry and the clipboard backend are static state, so they are reset here or they
        // would reach the next test.
        TextEntry::Close();
        engine::Clipboard::SetBackend(nullptr);
        SdlInputTest::TearDown();
    }

    static void PushText(SDL_EventType type, const std::string& text) {
        SDL_Event event{};
        event.type = type;
        // The two event types keep their text in different union members. The copy stops one byte
        // short of the zeroed array, so longer text is cut but stays terminated.
        char* field = type == SDL_TEXTINPUT ? event.text.text : event.edit.text;
        std::strncpy(field, text.c_str(), SDL_TEXTINPUTEVENT_TEXT_SIZE - 1);
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }

    static void PushEditKey(SDL_Keycode key, Uint16 modifiers = KMOD_NONE) {
        for (const bool down : {true, false}) {
            SDL_Event event{};
            event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
            event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
            event.key.keysym.sym = key;
            event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
            event.key.keysym.mod = modifiers;
            ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
        }
    }
};

TEST_F(SdlTextEntryTest, TypingEditsTheOpenEntryUntilEnterEndsIt) {
    TextEntry::Open("ab", {TextEntry::Layout::Default, true, 8});
    Frame();
    // "abc", then Left puts the caret before the c and Backspace takes the b. The A key adds
    // nothing, since only text events insert letters.
    PushText(SDL_TEXTINPUT, "c");
    PushEditKey(SDLK_LEFT);
    PushEditKey(SDLK_BACKSPACE);
    PushEditKey(SDLK_a);
    Frame();
    EXPECT_EQ(TextEntry::Text(), "ac");
    EXPECT_FALSE(engine::Input::GetKeyDown(engine::Key::A)) << "keys typed are the entry's, not the game's";

    PushText(SDL_TEXTEDITING, "ka");
    Frame();
    EXPECT_EQ(platform->Typing().Editor().Composition(), "ka");
    EXPECT_EQ(TextEntry::Text(), "ac") << "a composition is not yet text";

    PushEditKey(SDLK_END);
    PushEditKey(SDLK_RETURN, KMOD_LSHIFT);
    // Each car takes two UTF-16 units: "ac\n" is 3, two cars make 7, and a third would make 9,
    // over the limit of 8.
    PushText(SDL_TEXTINPUT, "\xF0\x9F\x9A\x97\xF0\x9F\x9A\x97\xF0\x9F\x9A\x97");
    PushEditKey(SDLK_HOME);
    PushEditKey(SDLK_DELETE);
    Frame();
    EXPECT_EQ(TextEntry::Text(), "ac\n\xF0\x9F\x9A\x97")
        << "two of three fit the limit; Home and Delete take the line's first";
    EXPECT_TRUE(TextEntry::IsOpen());

    PushEditKey(SDLK_RETURN);
    Frame();
    EXPECT_EQ(TextEntry::GetStatus(), TextEntry::Status::Done);
    PushText(SDL_TEXTINPUT, "late");
    Frame();
    EXPECT_EQ(TextEntry::Text(), "ac\n\xF0\x9F\x9A\x97");
    TextEntry::Close();
    Frame();
    EXPECT_FALSE(platform->Typing().Editing());
}

TEST_F(SdlTextEntryTest, CopyPasteGoThroughTheDesktopClipboardAndEscapeCancels) {
    engine::Clipboard::SetBackend(std::make_shared<engine::sdl::SdlClipboard>());
    TextEntry::Open("lap", {TextEntry::Layout::Default, false, 0});
    Frame();
    PushEditKey(SDLK_c, KMOD_LCTRL);
    // No selection was made, so the copy takes the whole text, and the paste lands at the end.
    PushEditKey(SDLK_v, KMOD_LCTRL);
    Frame();
    EXPECT_EQ(TextEntry::Text(), "laplap");
    EXPECT_EQ(engine::Clipboard::GetText(), "lap");

    PushEditKey(SDLK_ESCAPE);
    Frame();
    EXPECT_EQ(TextEntry::GetStatus(), TextEntry::Status::Cancelled);
}

} // namespace
