/*
 * Keeps the running application's state in one object that the static methods read and change.
 * Pause and focus reports reach their handlers only when the value really changes, while a quit
 * request is recorded once and then found by whoever asks for it. Addresses are checked before the
 * opener sees them. No method here takes a lock, so callers on several threads must order their
 * calls themselves.
 */
#include "engine/device/Application.h"

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/device/Clipboard.h"
#include "engine/device/HandlerList.h"
#include "engine/resources/Content.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace engine {

namespace {

bool LogWouldOpen(std::string_view url) {
    Log::Info("Would open URL {}", url);
    return true;
}

struct ApplicationState {
    std::optional<std::string> version;
    // Never null: SetUrlOpener puts the default back in place of an empty function, so OpenURL can
    // call it untested.
    Application::UrlOpener opener = LogWouldOpen;
    bool quitRequested = false;
    int exitCode = 0;
    bool paused = false;
    bool focused = true;
    bool reachable = true;
    HandlerList<> quitHandlers{"quit"};
    HandlerList<bool> pauseHandlers{"pause"};
    HandlerList<bool> focusHandlers{"focus"};
};

ApplicationState app;

std::string ReadVersion() {
    const auto text = Content::ReadText(Content::Root() / "project.json");
    const auto project = text ? ParseJson(*text) : std::nullopt;
    std::string version = project ? JsonValue<std::string>(*project, "version", "") : "";
    if (version.empty()) {
        Log::Error("content/project.json gives no \"version\"; the app version is empty");
    }
    return version;
}

bool IsOpenableUrl(std::string_view url) {
    // The unsigned parameter matters: with a signed char, UTF-8 bytes from 0x80 up would be
    // negative and count as blanks.
    const bool plain = std::none_of(url.begin(), url.end(), [](unsigned char c) { return c <= ' ' || c == 0x7f; });
    const bool knownScheme = url.starts_with("https://") || url.starts_with("http://") || url.starts_with("mailto:");
    return plain && knownScheme;
}

void SetState(bool& state, bool value, HandlerList<bool>& handlers) {
    if (state != value) {
        // Stored before the handlers run, so a handler that asks IsPaused or IsFocused sees the
        // new value, and one that reports the same value again causes no second round.
        state = value;
        handlers.Raise(value);
    }
}

} // namespace

std::string Application::Version() {
    // An empty version is cached as well, which is why a missing one is read and logged only once
    // until Reset.
    if (!app.version) {
        app.version = ReadVersion();
    }
    return *app.version;
}

std::string Application::Platform() {
    return "Linux";
}

bool Application::IsMobilePlatform() {
    return true;
}

bool Application::OpenURL(std::string_view url) {
    if (!IsOpenableUrl(url)) {
        Log::Error("Refused to open \"{}\": only http, https and mailto addresses without blanks are opened", url);
        return false;
    }
    return app.opener(url);
}

Application::UrlOpener Application::SetUrlOpener(UrlOpener opener) {
    return std::exchange(app.opener, opener ? std::move(opener) : UrlOpener(LogWouldOpen));
}

void Application::Quit(int exitCode) {
    // The first request wins: a later Quit changes neither the exit code nor runs the handlers
    // again.
    if (app.quitRequested) {
        return;
    }
    // Both fields are set before the handlers run, so these can read ExitCode, and a handler
    // calling Quit returns at once instead of recursing.
    app.quitRequested = true;
    app.exitCode = exitCode;
    app.quitHandlers.Raise();
}

bool Application::QuitRequested() {
    return app.quitRequested;
}

int Application::ExitCode() {
    return app.exitCode;
}

Application::HandlerId Application::AddQuitHandler(std::function<void()> handler) {
    return app.quitHandlers.Add(std::move(handler));
}

void Application::RemoveQuitHandler(HandlerId id) {
    app.quitHandlers.Remove(id);
}

void Application::RaisePause(bool paused) {
    SetState(app.paused, paused, app.pauseHandlers);
}

bool Application::IsPaused() {
    return app.paused;
}

Application::HandlerId Application::AddPauseHandler(std::function<void(bool)> handler) {
    return app.pauseHandlers.Add(std::move(handler));
}

void Application::RemovePauseHandler(HandlerId id) {
    app.pauseHandlers.Remove(id);
}

void Application::RaiseFocus(bool focused) {
    SetState(app.focused, focused, app.focusHandlers);
}

bool Application::IsFocused() {
    return app.focused;
}

Application::HandlerId Application::AddFocusHandler(std::function<void(bool)> handler) {
    return app.focusHandlers.Add(std::move(handler));
}

void Application::RemoveFocusHandler(HandlerId id) {
    app.focusHandlers.Remove(id);
}

bool Application::InternetReachable() {
    return app.reachable;
}

void Application::SetInternetReachable(bool reachable) {
    app.reachable = reachable;
}

void Application::Reset() {
    // Replacing the whole object returns each field to its initial value, so a field added to
    // ApplicationState is reset without a change here.
    app = ApplicationState{};
    Clipboard::SetBackend(nullptr);
}

} // namespace engine
