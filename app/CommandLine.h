#pragma once

#include "data/records/PlayerSettingsData.h"
#include "modes/bonus/BonusModePlaySource.h"
#include "race/types/CameraFollowStyle.h"

#include <optional>
#include <string>
#include <vector>

// What the trelune executable was asked to do.
struct CommandLine {
    bool headless = false;
    // Every game-services sign-in is cancelled: the signed-out road.
    bool noAccount = false;
    bool help = false;
    // A window even for the drive tool, which otherwise runs headless.
    bool window = false;
    bool fullscreen = false;
    std::optional<int> frames; // run this many frames and exit
    // The window's size, where not the platform's default.
    struct WindowSize {
        int width = 0;
        int height = 0;
    };
    std::optional<WindowSize> size;
    std::string screenshot;             // a PNG of the last frame drawn, written at exit
    bool listNotifications = false;     // print the scheduled and shown local notifications and exit
    std::optional<int> tapNotification; // tap this local notification before the game starts
    // How the desktop answers the game's request to post notifications: true allow (the default), false deny.
    std::optional<bool> notificationPermissionAllow;
    // An edit of the store sandbox's account: list, pay, decline, refund (these three with an order id) or reset.
    struct StoreSandbox {
        std::string action;
        std::string orderId;
    };
    std::optional<StoreSandbox> storeSandbox;
    // Write the tutorial's two recordings into this folder and exit.
    std::optional<std::string> recordTutorial;
    // The headless drive tool: a scene, a car and a script, reporting the car over time.
    struct Drive {
        std::string scene;
        int carId = -1;
        int level = 0;
        int cars = 1;
        std::string spawn = "Spawn";
        std::string script; // a file; without one the car stands still
        float seconds = 30.0f;
        float every = 0.5f; // seconds between report lines
        // In a window: the race camera's angle and follow style to look with; empty for the race's own.
        std::optional<CameraAngle> angle;
        std::optional<Module::Core::CameraFollowStyle> style;
    };
    std::optional<Drive> drive;
    // A race through the game's modes on the autopilot: a free race of a type on a track, the next race of a car's
    // versus series, or a race of a career event; the car and its level are the drive options'.
    struct Race {
        std::string mode; // "free", "versus", "career", "event" or "bonus"
        std::string type = "championship";
        // The free race's track; none: the first track that offers the race type.
        std::string track;
        int laps = 1;
        int carId = -1;
        int level = 0;
        // The career event's season and index (or the timed event's id), and the race (the event's next when none;
        // the bonus series' race of --car).
        int season = -1;
        int event = -1;
        std::optional<int> index;
        // The bonus race of a bonus-spin prize of that source instead.
        std::optional<Module::Core::BonusModePlaySource> spin;
    };
    std::optional<Race> race;
    std::string error; // set when the arguments could not be read

    static CommandLine Parse(const std::vector<std::string>& arguments);
    static const char* Usage();
};
