#pragma once

#include "engine/storage/DataFolder.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// What the game knows about the machine it runs on.
class Device {
public:
    static constexpr const char* IdFileName = "device_id";

    // A random GUID made on first use and kept in "device_id" in the user data folder, so it stays the same from
    // run to run; empty only when no random id could be made.
    static std::string UniqueIdentifier();
    // Replaces the id for the rest of the run, e.g. with a known id or "" (a device without one) in tests; an empty
    // optional goes back to the stored id. Answers the previous override so a scope can restore it.
    static std::optional<std::string> OverrideUniqueIdentifier(std::optional<std::string> id);
    // The id kept in `folder`; made and stored when missing. An unreadable file is kept aside, not overwritten.
    static std::string LoadOrCreateIdentifier(const DataFolder& folder);

    // The machine's product name from the firmware, else "Linux PC".
    static std::string Model();
    // The first line of `file` without surrounding blanks, else "Linux PC".
    static std::string ModelFromFile(const std::filesystem::path& file);
    // The distribution's name with the kernel release and machine, e.g. "Debian GNU/Linux 12 (Linux 6.1.0 x86_64)".
    static std::string OperatingSystem();

    // The language of the user's locale (LC_ALL, else LC_MESSAGES, else LANG) by its English name: "English",
    // "Turkish", "ChineseSimplified", ... "English" when no locale is set.
    static std::string SystemLanguage();
    // The name for a locale such as "tr_TR.UTF-8": "English" for "", "C" and "POSIX", "Unknown" for a language
    // that has no name here.
    static std::string LanguageFromLocale(std::string_view locale);
};

} // namespace engine
