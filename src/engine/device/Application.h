#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

// The running application: its version and platform, the outside world it may hand things to (the browser), and
// the life events a platform raises (pause, focus, quit).
class Application {
public:
    using HandlerId = std::uint64_t;
    using UrlOpener = std::function<bool(std::string_view url)>;

    // "version" of content/project.json ("1.42.0"); empty, with one logged error, when it is missing.
    static std::string Version();
    static std::string Platform();
    // True: this build counts as a device wherever the game tells phones from the rest.
    static bool IsMobilePlatform();

    // Hands an http, https or mailto address to the opener (by default it only logs what it would open) and
    // answers its result; any other address, or one with blanks or control characters, is refused with false.
    static bool OpenURL(std::string_view url);
    // Replaces the opener (tests record the address, a window back end opens the browser); null restores the
    // default. Answers the previous opener so a scope can restore it.
    static UrlOpener SetUrlOpener(UrlOpener opener);

    // Asks the app to end: the quit handlers run once, then the main loop sees QuitRequested and exits.
    static void Quit(int exitCode = 0);
    static bool QuitRequested();
    static int ExitCode();
    static HandlerId AddQuitHandler(std::function<void()> handler);
    static void RemoveQuitHandler(HandlerId id);

    // Back ends (and tests) raise these; handlers run only when the state changes.
    static void RaisePause(bool paused);
    static bool IsPaused();
    static HandlerId AddPauseHandler(std::function<void(bool paused)> handler);
    static void RemovePauseHandler(HandlerId id);

    static void RaiseFocus(bool focused);
    static bool IsFocused();
    static HandlerId AddFocusHandler(std::function<void(bool focused)> handler);
    static void RemoveFocusHandler(HandlerId id);

    // Whether the device has a network to reach the internet through; true until a back end or test says no.
    static bool InternetReachable();
    static void SetInternetReachable(bool reachable);

private:
    friend class Engine;
    // Forgets handlers, flags, the opener, the cached version and the clipboard's text.
    static void Reset();
};

} // namespace engine
