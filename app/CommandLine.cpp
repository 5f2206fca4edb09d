/*
 * Turns the argument list into one CommandLine value, with a failure described in its error text.
 * Parse walks the list once: it offers an argument to the race options, then to its own chain, and
 * last to the drive options, which report unknown ones. The Read helpers share the index i and
 * move it onto the values they take, so the loop's own step lands on the next option. Rules
 * between options wait until the walk is over, since a command may follow its options. Callers
 * need to look at error before acting on the other fields.
 */
#include "CommandLine.h"

#include "tools/ArgumentText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <sstream>

namespace {

// The longest drive, and the longest time between its report lines: a day of game time.
constexpr float MaxDriveSeconds = 24 * 60 * 60;
// The shortest drive and report interval: a frame at 50 frames per second.
constexpr float MinDriveSeconds = 0.02f;

// Streams the number because std::to_string would write a float bound such as 0.02 as 0.020000 in
// the error text.
template <typename T> std::string NumberText(T number) {
    std::ostringstream text;
    text << number;
    return text.str();
}

// Reads the value after an option into number; false (with the error set) when it is missing, malformed or outside
// low..high (which a NaN always is).
template <typename T>
bool ReadNumber(const std::vector<std::string>& arguments, std::size_t& i, T low, T high, T& number,
                CommandLine& line) {
    const std::string& option = arguments[i];
    // A missing value becomes an empty string, which from_chars refuses, so it ends in the same
    // message as a malformed one. The option was bound before i moves, so the message still names
    // it.
    const std::string value = i + 1 < arguments.size() ? arguments[++i] : "";
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    // The whole text has to be the number: 12abc stops from_chars before the end, and a number too
    // large for T comes back as an error code.
    if (error != std::errc() || end != value.data() + value.size() || !(number >= low && number <= high)) {
        // The type's maximum stands for no upper limit, so --cars 0 is told "of at least 1"
        // instead of being shown a huge bound.
        const std::string range = high == std::numeric_limits<T>::max()
                                      ? "of at least " + NumberText(low)
                                      : "from " + NumberText(low) + " to " + NumberText(high);
        line.error = option + " needs a number " + range + ", got " + QuotedArgument(value);
        return false;
    }
    return true;
}

template <typename T>
bool ReadNumber(const std::vector<std::string>& arguments, std::size_t& i, T low, T& number, CommandLine& line) {
    return ReadNumber(arguments, i, low, std::numeric_limits<T>::max(), number, line);
}

// Moves i only on success, so on failure arguments[i] is still the option to name. An empty value
// counts as missing.
bool ReadText(const std::vector<std::string>& arguments, std::size_t& i, std::string& text, CommandLine& line) {
    if (i + 1 >= arguments.size() || arguments[i + 1].empty()) {
        line.error = arguments[i] + " needs a value";
        return false;
    }
    text = arguments[++i];
    return true;
}

// "WxH", each side 16 to 7680 pixels.
bool ReadWindowSize(const std::vector<std::string>& arguments, std::size_t& i, CommandLine& line) {
    std::string value;
    if (!ReadText(arguments, i, value, line)) {
        return false;
    }
    // Filled apart from line.size, so a half-read size does not reach the result.
    CommandLine::WindowSize size;
    const char* const end = value.data() + value.size();
    // For 1280x720 the first read stops at the x and gives 1280, and the second starts just after
    // it and gives 720. Without the x, height merely copies width's result to have a value, and
    // the crossed test refuses the text.
    const auto width = std::from_chars(value.data(), end, size.width);
    const bool crossed = width.ec == std::errc() && width.ptr != end && *width.ptr == 'x';
    const auto height = crossed ? std::from_chars(width.ptr + 1, end, size.height) : width;
    const auto side = [](int pixels) { return pixels >= 16 && pixels <= 7680; };
    // The height has to end the text, so 1280x720p is refused, as is 1280x with nothing after the
    // x.
    if (!crossed || height.ec != std::errc() || height.ptr != end || !side(size.width) || !side(size.height)) {
        line.error = "--size needs WIDTHxHEIGHT, each 16 to 7680 pixels, got " + QuotedArgument(value);
        return false;
    }
    line.size = size;
    return true;
}

// Takes one value for list and reset, and two for pay, decline and refund. The edit is built in a
// local and stored only once complete.
bool ReadStoreSandbox(const std::vector<std::string>& arguments, std::size_t& i, CommandLine& line) {
    CommandLine::StoreSandbox edit;
    if (!ReadText(arguments, i, edit.action, line)) {
        return false;
    }
    const bool needsOrder = edit.action == "pay" || edit.action == "decline" || edit.action == "refund";
    if (!needsOrder && edit.action != "list" && edit.action != "reset") {
        line.error = "--store-sandbox needs list, pay, decline, refund or reset, got " + QuotedArgument(edit.action);
        return false;
    }
    // By now i stands on the action, so ReadText's own message would name pay as if it were the
    // option; this one replaces it.
    if (needsOrder && !ReadText(arguments, i, edit.orderId, line)) {
        line.error = "--store-sandbox " + edit.action + " needs an order id (see --store-sandbox list)";
        return false;
    }
    line.storeSandbox = edit;
    return true;
}

// A scene is named as its file under content/scenes is, without folders or extension.
bool IsPlainSceneName(const std::string& name) {
    // Compares ASCII ranges directly, so the locale has no say. A dot or slash fails, which
    // refuses ../TestRoad. An empty name would pass, but both callers read the name with ReadText,
    // which refuses empty text.
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

// Writes straight into line.drive, so that has to be set before the call, as Parse does ahead of
// its loop.
bool ReadScene(const std::vector<std::string>& arguments, std::size_t& i, CommandLine& line) {
    if (!ReadText(arguments, i, line.drive->scene, line)) {
        return false;
    }
    if (!IsPlainSceneName(line.drive->scene)) {
        line.error = "--drive needs a scene's plain name (as under content/scenes, e.g. TestRoad), got " +
                     QuotedArgument(line.drive->scene);
        return false;
    }
    return true;
}

// The place in the list becomes the enumeration value: FPS, at place 2, is cast to the CameraAngle
// of value 2. Names and enumeration have to change together; StyleNames and SpinSources follow the
// same rule.
constexpr std::array<const char*, 3> AngleNames = {"TPS", "TPS_FAR", "FPS"};
constexpr std::array<const char*, 3> StyleNames = {"Rally", "Drift", "Arcade"};

// Reads the name after an option into value, an enumeration whose values are the names' places; false (with the
// error naming the valid names) when it is missing or none of them.
template <typename Enum, std::size_t N>
bool ReadName(const std::vector<std::string>& arguments, std::size_t& i, const std::array<const char*, N>& names,
              std::optional<Enum>& value, CommandLine& line) {
    const std::string& option = arguments[i];
    const std::string name = i + 1 < arguments.size() ? arguments[++i] : "";
    for (std::size_t place = 0; place < N; ++place) {
        if (name == names[place]) {
            value = static_cast<Enum>(place);
            return true;
        }
    }
    // Joins the names for the message with commas and an "or" before the last, as in "TPS, TPS_FAR
    // or FPS".
    std::string valid;
    for (std::size_t place = 0; place < N; ++place) {
        valid += std::string(place == 0 ? "" : place + 1 == N ? " or " : ", ") + names[place];
    }
    line.error = option + " takes " + valid + ", got " + QuotedArgument(name);
    return false;
}

// The drive tool's options; false when the argument is not one of them or is malformed (then the error is set).
bool ReadDriveOption(const std::vector<std::string>& arguments, std::size_t& i, CommandLine& line) {
    const std::string& argument = arguments[i];
    CommandLine::Drive& drive = *line.drive;
    if (argument == "--car") {
        return ReadNumber(arguments, i, 0, drive.carId, line);
    }
    if (argument == "--level") {
        return ReadNumber(arguments, i, 0, drive.level, line);
    }
    if (argument == "--cars") {
        return ReadNumber(arguments, i, 1, drive.cars, line);
    }
    if (argument == "--seconds") {
        return ReadNumber(arguments, i, MinDriveSeconds, MaxDriveSeconds, drive.seconds, line);
    }
    if (argument == "--every") {
        return ReadNumber(arguments, i, MinDriveSeconds, MaxDriveSeconds, drive.every, line);
    }
    if (argument == "--spawn") {
        return ReadText(arguments, i, drive.spawn, line);
    }
    if (argument == "--script") {
        return ReadText(arguments, i, drive.script, line);
    }
    if (argument == "--angle") {
        return ReadName(arguments, i, AngleNames, drive.angle, line);
    }
    if (argument == "--style") {
        return ReadName(arguments, i, StyleNames, drive.style, line);
    }
    line.error = "unknown argument " + QuotedArgument(argument);
    return false;
}

// The highest season, event or race index the career command takes, and the highest timed event id.
constexpr int MaxCareerIndex = 99;
// Wider than MaxCareerIndex because --event serves two modes, as a career event's index and as a
// timed event's id. The mode may not be known yet when the number is read, so FinishRaceSource
// applies the career's tighter limit.
constexpr int MaxEventId = 99999;

constexpr std::array<const char*, 5> RaceModes = {"free", "versus", "career", "event", "bonus"};
constexpr std::array<const char*, 3> SpinSources = {"collector", "vs", "career"};

const char* const RaceTypes[] = {"championship", "drift", "timetrial", "rallycross", "endurance", "vs"};

// The race command's own options; false when the argument is not one of them (nothing set) or is malformed (the
// error set).
bool ReadRaceOption(const std::vector<std::string>& arguments, std::size_t& i, CommandLine& line,
                    CommandLine::Race& race, bool& read) {
    // There are three outcomes: false for a failure, true with read set for an option taken, and
    // true with read cleared for an argument that Parse should try elsewhere, with i unmoved.
    const std::string& argument = arguments[i];
    read = true;
    if (argument == "--race") {
        // Only marks that the command was given. The values gather in race, which exists from the
        // start, so --laps may stand before --race; FinishRace copies them over.
        line.race.emplace(CommandLine::Race{});
        if (!ReadText(arguments, i, race.mode, line)) {
            return false;
        }
        if (std::find(RaceModes.begin(), RaceModes.end(), race.mode) == RaceModes.end()) {
            line.error = "--race needs free, versus, career, event or bonus, got " + QuotedArgument(race.mode);
            return false;
        }
        return true;
    }
    if (argument == "--type") {
        if (!ReadText(arguments, i, race.type, line)) {
            return false;
        }
        if (std::find(std::begin(RaceTypes), std::end(RaceTypes), race.type) == std::end(RaceTypes)) {
            // The message repeats the names in RaceTypes by hand, so the two have to change
            // together.
            line.error = "--type needs championship, drift, timetrial, rallycross, endurance or vs, got " +
                         QuotedArgument(race.type);
            return false;
        }
        return true;
    }
    if (argument == "--track") {
        if (!ReadText(arguments, i, race.track, line)) {
            return false;
        }
        if (!IsPlainSceneName(race.track)) {
            line.error =
                "--track needs a track's plain name (as under content/chapters), got " + QuotedArgument(race.track);
            return false;
        }
        return true;
    }
    if (argument == "--laps") {
        return ReadNumber(arguments, i, 1, 99, race.laps, line);
    }
    if (argument == "--season") {
        return ReadNumber(arguments, i, 0, MaxCareerIndex, race.season, line);
    }
    if (argument == "--event") {
        return ReadNumber(arguments, i, 0, MaxEventId, race.event, line);
    }
    if (argument == "--index") {
        // ReadNumber needs a plain int to fill, so the optional is set only after a good read and
        // stays empty when --index was not given.
        int index = 0;
        if (!ReadNumber(arguments, i, 0, MaxCareerIndex, index, line)) {
            return false;
        }
        race.index = index;
        return true;
    }
    if (argument == "--spin") {
        return ReadName(arguments, i, SpinSources, race.spin, line);
    }
    read = false;
    return true;
}

// The options that name the race of a career, an event or a bonus series.
void FinishRaceSource(CommandLine& line, const CommandLine::Race& options, int carId) {
    const std::string& mode = options.mode;
    // A season or event below 0 means not given, since the options accept numbers from 0 while the
    // defaults are -1. What a mode needs is tested before options that do not fit it, and this
    // chain sets at most one message. Career with --season 2 and --event 150 stops here, because
    // 150 is over 99.
    if (mode == "career" && (options.season < 0 || options.event < 0 || options.event > MaxCareerIndex)) {
        line.error = "--race career needs --season S and --event E (0 to 99)";
    } else if (mode == "event" && options.event < 0) {
        line.error = "--race event needs --event ID";
    } else if (mode == "bonus" && !options.spin && (carId < 0 || !options.index)) {
        // With --spin, a bonus race needs neither a car nor an index.
        line.error = "--race bonus needs --car ID --index R, or --spin collector|vs|career";
    } else if (mode != "career" && options.season >= 0) {
        line.error = "--season belongs to --race career";
    } else if (mode != "career" && mode != "event" && options.event >= 0) {
        line.error = "--event belongs to --race career or event";
    } else if (mode != "career" && mode != "event" && mode != "bonus" && options.index) {
        line.error = "--index belongs to --race career, event or bonus";
    } else if (mode != "bonus" && options.spin) {
        line.error = "--spin belongs to --race bonus";
    }
}

// The race takes its own options and the drive options' car and level; the drive tool's others do not apply.
void FinishRace(CommandLine& line, const CommandLine::Race& options, const std::string& raceOption, bool driving,
                const std::string& driveOption) {
    if (!line.race) {
        if (!raceOption.empty()) {
            line.error = raceOption + " belongs to --race";
        }
        return;
    }
    if (driving) {
        line.error = "--race and --drive are two commands; give one";
        return;
    }
    const CommandLine::Drive& drive = *line.drive;
    const CommandLine::Drive defaults;
    if (drive.cars != defaults.cars || drive.spawn != defaults.spawn || !drive.script.empty() ||
        drive.seconds != defaults.seconds || drive.every != defaults.every) {
        line.error = driveOption + " belongs to --drive";
        return;
    }
    *line.race = options;
    // The car and level were read by the drive options, so the copied race options still hold -1
    // and 0 until these two lines fill them in.
    line.race->carId = drive.carId;
    line.race->level = drive.level;
    if (options.mode == "versus" && drive.carId < 0) {
        line.error = "--race versus needs --car ID, a versus car";
    }
    FinishRaceSource(line, options, drive.carId);
}

} // namespace

CommandLine CommandLine::Parse(const std::vector<std::string>& arguments) {
    CommandLine line;
    // The drive options may come before or after --drive.
    line.drive.emplace(CommandLine::Drive{});
    CommandLine::Race raceOptions;
    bool driving = false;
    std::string driveOption;
    std::string raceOption;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        bool raceRead = false;
        if (!ReadRaceOption(arguments, i, line, raceOptions, raceRead)) {
            return line;
        }
        if (raceRead) {
            // Remembers an option that depends on --race, so FinishRace can name it if the command
            // itself is absent.
            if (argument != "--race") {
                raceOption = argument;
            }
        } else if (argument == "--headless") {
            line.headless = true;
        } else if (argument == "--no-account") {
            line.noAccount = true;
        } else if (argument == "--window") {
            line.window = true;
        } else if (argument == "--fullscreen") {
            line.fullscreen = true;
        } else if (argument == "--screenshot") {
            if (!ReadText(arguments, i, line.screenshot, line)) {
                return line;
            }
        } else if (argument == "--size") {
            if (!ReadWindowSize(arguments, i, line)) {
                return line;
            }
        } else if (argument == "--help" || argument == "-h") {
            line.help = true;
        } else if (argument == "--frames") {
            int count = 0;
            if (!ReadNumber(arguments, i, 0, count, line)) {
                return line;
            }
            line.frames = count;
        } else if (argument == "--notifications") {
            line.listNotifications = true;
        } else if (argument == "--tap-notification") {
            int id = 0;
            if (!ReadNumber(arguments, i, 1, id, line)) {
                return line;
            }
            line.tapNotification = id;
        } else if (argument == "--notification-permission") {
            std::string answer;
            if (!ReadText(arguments, i, answer, line)) {
                return line;
            }
            if (answer != "allow" && answer != "deny") {
                line.error = "--notification-permission takes allow or deny, got " + QuotedArgument(answer);
                return line;
            }
            line.notificationPermissionAllow = answer == "allow";
        } else if (argument == "--record-tutorial") {
            if (!ReadText(arguments, i, line.recordTutorial.emplace(), line)) {
                return line;
            }
        } else if (argument == "--store-sandbox") {
            if (!ReadStoreSandbox(arguments, i, line)) {
                return line;
            }
        } else if (argument == "--drive") {
            if (!ReadScene(arguments, i, line)) {
                return line;
            }
            // line.drive is set whether or not --drive came, so this flag is what tells the two
            // cases apart.
            driving = true;
        } else if (driveOption = argument; !ReadDriveOption(arguments, i, line)) {
            return line;
        }
    }
    // Has to come before line.drive is dropped below, because it takes the car and level from
    // there.
    FinishRace(line, raceOptions, raceOption, driving, driveOption);
    if (!line.error.empty()) {
        return line;
    }
    // A race may use --car and --level, so this refusal applies only when neither command was
    // given: --level 3 alone gives "--level belongs to --drive".
    if (!driving && !line.race && !driveOption.empty()) {
        line.error = driveOption + " belongs to --drive";
    }
    // From here on, a set line.drive means that --drive was given.
    if (!driving) {
        line.drive.reset();
    }
    // Both checks share one chain, so a headless screenshot without --frames is told about the
    // missing window first.
    if (line.headless && (line.window || line.fullscreen || !line.screenshot.empty() || line.size)) {
        line.error = "--headless has no window for --window, --fullscreen, --size or --screenshot";
    } else if (!line.screenshot.empty() && !line.frames) {
        line.error = "--screenshot needs --frames N to know which frame to keep";
    }
    return line;
}

// One literal joined from its lines, so the pointer stays valid for the whole run. The defaults it
// quotes, 0.5 and 30 seconds, repeat those in CommandLine::Drive and have to change with them.
const char* CommandLine::Usage() {
    return "usage: trelune [--headless | --fullscreen] [--frames N [--screenshot FILE]] [--tap-notification ID]\n"
           "       trelune --notifications\n"
           "       trelune --drive SCENE [--car ID] [--level L] [--cars N] [--spawn NAME] [--script FILE]\n"
           "               [--seconds S] [--every S] [--window [--fullscreen] [--frames N [--screenshot FILE]]\n"
           "               [--angle TPS|TPS_FAR|FPS] [--style Rally|Drift|Arcade]]\n"
           "       trelune --race MODE [--type T --track NAME --laps L --car ID --level L --window --season S\n"
           "               --event E --index R --spin SOURCE]\n"
           "  --headless   run without a window or sound (the default where no display exists)\n"
           "  --fullscreen fill the screen with the window\n"
           "  --frames N   run N frames at the game's frame time and exit\n"
           "  --screenshot write the last of the N frames as a PNG picture\n"
           "  --notifications      list the notifications the game scheduled and showed\n"
           "  --tap-notification   open the game as a tap on notification ID would (see --notifications)\n"
           "  --drive      drive cars headless on SCENE (e.g. TestRoad) by a script and print speed, gear, rpm\n"
           "               and position of the first car every S seconds (--every, default 0.5) for --seconds\n"
           "               (default 30); the script's lines are '<time> <throttle> <brake> <steer> [handbrake]'\n"
           "  --window     drive in a window behind the car, with the keyboard (arrows or WASD, space for the\n"
           "               handbrake) or a gamepad, unless a script drives; until the window closes or N frames;\n"
           "               keys 1, 2, 3: the near, far and first-person camera\n"
           "  --angle      the race camera's angle to start with in the window\n"
           "  --style      the race camera's follow style in the window\n"
           "  --race       a free, versus, career, event or bonus race on the autopilot (see the README)\n";
}
