/*
 * Describes the device to the game: a lasting id, a model name, the operating system and the
 * user's language. The id is read from the shared data folder, or made and stored there when none
 * is usable, and then stays fixed for the run unless overridden. The other answers are read anew
 * on each call from system files, uname and the environment, with a fixed text wherever a source
 * gives nothing.
 */
#include "engine/device/Device.h"

#include "engine/core/Log.h"
#include "engine/crypto/Guid.h"
#include "engine/storage/AtomicFile.h"

#include <sys/utsname.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <map>
#include <utility>

namespace engine {

namespace {

constexpr const char* DefaultModel = "Linux PC";
constexpr std::size_t MaximumIdLength = 64;

std::optional<std::string> overriddenId;

std::string Trim(std::string_view text) {
    // The unsigned parameter is needed because isspace is undefined for negative values, which
    // UTF-8 bytes can be as plain char.
    const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    auto first = std::find_if_not(text.begin(), text.end(), blank);
    auto last = std::find_if_not(text.rbegin(), text.rend(), blank).base();
    // In " ab " the range runs from 1 to 3. In a text of blanks only, `first` is at the end and
    // `last` at the beginning, so the test fails and the result is empty.
    return first < last ? std::string(first, last) : std::string();
}

// Ids are GUIDs; letters, digits and hyphens are accepted so an id made elsewhere also survives.
bool IsValidId(std::string_view id) {
    return !id.empty() && id.size() <= MaximumIdLength &&
           std::all_of(id.begin(), id.end(), [](unsigned char c) { return std::isalnum(c) != 0 || c == '-'; });
}

// A file that cannot be opened leaves the line empty, so callers need to handle only the empty
// text.
std::string FirstLine(const std::filesystem::path& file) {
    std::ifstream stream(file);
    std::string line;
    std::getline(stream, line);
    return Trim(line);
}

std::string Unquoted(std::string text) {
    // The size test keeps a lone quote mark from counting as both the opening and the closing one.
    if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'') && text.back() == text.front()) {
        return text.substr(1, text.size() - 2);
    }
    return text;
}

// PRETTY_NAME of /etc/os-release, if any.
std::string DistributionName() {
    std::ifstream stream("/etc/os-release");
    constexpr std::string_view key = "PRETTY_NAME=";
    for (std::string line; std::getline(stream, line);) {
        if (line.starts_with(key)) {
            return Unquoted(Trim(line.substr(key.size())));
        }
    }
    return {};
}

// Keys are lower-case language codes. Some languages appear under an older code as well, such as
// "iw" beside "he", and several codes may share one name. Chinese is absent because
// LanguageFromLocale tells its two scripts apart itself.
const std::map<std::string, std::string, std::less<>>& LanguageNames() {
    static const std::map<std::string, std::string, std::less<>> names = {
        {"af", "Afrikaans"},     {"ar", "Arabic"},     {"be", "Belarusian"}, {"bg", "Bulgarian"},
        {"bs", "SerboCroatian"}, {"ca", "Catalan"},    {"cs", "Czech"},      {"da", "Danish"},
        {"de", "German"},        {"el", "Greek"},      {"en", "English"},    {"es", "Spanish"},
        {"et", "Estonian"},      {"eu", "Basque"},     {"fi", "Finnish"},    {"fo", "Faroese"},
        {"fr", "French"},        {"he", "Hebrew"},     {"hi", "Hindi"},      {"hr", "SerboCroatian"},
        {"hu", "Hungarian"},     {"id", "Indonesian"}, {"in", "Indonesian"}, {"is", "Icelandic"},
        {"it", "Italian"},       {"iw", "Hebrew"},     {"ja", "Japanese"},   {"ko", "Korean"},
        {"lt", "Lithuanian"},    {"lv", "Latvian"},    {"nb", "Norwegian"},  {"nl", "Dutch"},
        {"nn", "Norwegian"},     {"no", "Norwegian"},  {"pl", "Polish"},     {"pt", "Portuguese"},
        {"ro", "Romanian"},      {"ru", "Russian"},    {"sk", "Slovak"},     {"sl", "Slovenian"},
        {"sr", "SerboCroatian"}, {"sv", "Swedish"},    {"th", "Thai"},       {"tr", "Turkish"},
        {"uk", "Ukrainian"},     {"vi", "Vietnamese"},
    };
    return names;
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower;
}

} // namespace

std::string Device::UniqueIdentifier() {
    // Tested before the stored id, so a run that sets an override first never touches the data
    // folder.
    if (overriddenId) {
        return *overriddenId;
    }
    // Loaded once per run, so even an id that could not be written to disk stays the same until
    // the program ends.
    static const std::string stored = LoadOrCreateIdentifier(DataFolder::Shared());
    return stored;
}

std::optional<std::string> Device::OverrideUniqueIdentifier(std::optional<std::string> id) {
    return std::exchange(overriddenId, std::move(id));
}

std::string Device::LoadOrCreateIdentifier(const DataFolder& folder) {
    const auto file = folder.PathOf(IdFileName);
    if (AtomicFile::Exists(*file)) {
        const auto bytes = AtomicFile::Read(*file);
        const std::string id = bytes ? Trim(ToString(*bytes)) : std::string();
        if (IsValidId(id)) {
            return id;
        }
        Log::Error("The device id in {} could not be read; it is kept aside and a new id is made", file->string());
        // Moved away before the new id is written to the same path, which would otherwise replace
        // the old content.
        AtomicFile::KeepAside(*file, std::time(nullptr));
    }
    const std::string id = Guid::NewGuid();
    if (id.empty()) {
        Log::Error("No device id could be made: the random source failed");
        return id;
    }
    // A failed write is logged but does not stop the call: the new id is still returned.
    if (const WriteResult written = AtomicFile::Write(*file, ToBytes(id)); !written.Succeeded()) {
        Log::Error("The device id could not be stored ({}); it holds for this run only", written.message);
    }
    return id;
}

std::string Device::Model() {
    return ModelFromFile("/sys/devices/virtual/dmi/id/product_name");
}

std::string Device::ModelFromFile(const std::filesystem::path& file) {
    std::string model = FirstLine(file);
    return model.empty() ? DefaultModel : model;
}

std::string Device::OperatingSystem() {
    utsname system{};
    std::string kernel = "Linux";
    // When uname fails, the plain "Linux" from above remains.
    if (uname(&system) == 0) {
        kernel = fmt::format("{} {} {}", system.sysname, system.release, system.machine);
    }
    const std::string distribution = DistributionName();
    return distribution.empty() ? kernel : fmt::format("{} ({})", distribution, kernel);
}

std::string Device::SystemLanguage() {
    // Messages decide here, where Culture looks at LC_NUMERIC, so the language and the number
    // format can differ on one device.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value) {
            return LanguageFromLocale(value);
        }
    }
    return LanguageFromLocale("");
}

std::string Device::LanguageFromLocale(std::string_view locale) {
    // "de_DE.UTF-8" is cut at the first mark and gives "de"; a name without marks is used whole.
    const std::string code = Lower(locale.substr(0, locale.find_first_of("_.@-")));
    if (code.empty() || code == "c" || code == "posix") {
        return "English";
    }
    if (code == "zh") {
        // The remainder is lower-cased to match the marks below: "zh_TW.UTF-8" leaves "_tw.utf-8",
        // which contains "tw", while "zh_CN.UTF-8" matches none and counts as simplified.
        const std::string rest = Lower(locale.substr(code.size()));
        // Taiwan, Hong Kong and Macau write the traditional characters.
        for (std::string_view mark : {"tw", "hk", "mo", "hant"}) {
            if (rest.find(mark) != std::string::npos) {
                return "ChineseTraditional";
            }
        }
        return "ChineseSimplified";
    }
    auto it = LanguageNames().find(code);
    return it == LanguageNames().end() ? "Unknown" : it->second;
}

} // namespace engine
