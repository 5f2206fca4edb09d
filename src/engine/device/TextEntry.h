#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// The platform's text entry (a phone's on-screen keyboard, a window's text input): opened with a text, a layout
// hint, one or several lines and a limit in UTF-16 units; the opener polls its status once per frame until it is
// done or cancelled, then takes the text. The window back end, or a test's script headless, edits the text and ends
// the entry; headless nothing else does. Main thread only.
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

    // Opens the entry on the text (cut to the limit), replacing one still open.
    static void Open(std::string_view text, Options options);
    static Status GetStatus();
    static bool IsOpen() { return GetStatus() == Status::Open; }
    static const std::string& Text();
    static const Options& CurrentOptions();

    // An edit while open: the whole text, cut to the limit without splitting a character; ignored when not open.
    static void SetText(std::string_view text);
    // Ends the open entry: done (the text is taken) or cancelled.
    static void End(bool done);
    // The opener has taken the text.
    static void Close();
};

} // namespace engine
