#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// The platform's text entry (a phone's on-screen keyboard, a window's text input): opened with a text, a layout
// hint, one or several lines and a limit in UTF-16 units; the opener polls its status once per frame until it is
// done or cancelled, then takes the text. The window back end, or a test's script headless, edits the text and ends
// the entry; headless nothing else does. While it is open its overlay shows it above the game. Main thread only.
class TextEntry {
public:
    enum class Layout { Default, Email };
    enum class Status { Closed, Open, Done, Cancelled };
    struct Options {
        Layout layout = Layout::Default;
        bool multiLine = false;
        // 0: no limit.
        std::size_t maxUnits = 0;
    };

    // Opens the entry on the text (cut to the limit), replacing one still open, with the caret at its end.
    static void Open(std::string_view text, Options options);
    static Status GetStatus();
    static bool IsOpen() { return GetStatus() == Status::Open; }
    static const std::string& Text();
    static const Options& CurrentOptions();

    // An edit while open: the whole text, cut to the limit without splitting a character, the caret at its end and
    // nothing composed; ignored when not open.
    static void SetText(std::string_view text);
    // Where the editing stands while open: the caret (a byte offset, kept within the text) and the text an input
    // method is still composing there, which is not yet part of the text.
    static void SetEditing(std::size_t caret, std::string_view composition);
    static std::size_t Caret();
    static const std::string& Composition();
    // Ends the open entry: done (the text is taken) or cancelled.
    static void End(bool done);
    // The opener has taken the text.
    static void Close();
};

} // namespace engine
