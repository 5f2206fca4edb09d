#pragma once

#include "data/services/ServiceSlot.h"

#include <array>
#include <string>
#include <vector>

class PlayerSettingsData;

// What the player data asks of the localization tables and their manager. Until the UI installs the manager, the
// defaults answer as a manager without tables would: only "EN" is offered.
class LocalizationServices : public ServiceSlot<LocalizationServices> {
public:
    virtual ~LocalizationServices() = default;

    // The language the game falls back to.
    static constexpr const char* DefaultLanguage = "EN";

    // A language the game has a code for: its code, the name it is shown by (and that older saves stored), and
    // the device's name for it.
    struct KnownLanguage {
        const char* code;
        const char* displayName;
        const char* deviceName;
    };
    // In the order names are resolved: a display name found twice resolves to the first.
    static const std::array<KnownLanguage, 8> Known;

    // The text of a localization key in the player's language; the key itself until the tables are installed.
    virtual std::string Localize(const std::string& key) { return key; }
    // The codes of the languages the game offers.
    virtual std::vector<std::string> Languages() { return {DefaultLanguage}; }
    // The game's language for the device's language: "EN" for a language the game does not map.
    virtual std::string SystemLang2Lang();
    // Stores the language in the settings; an empty code or one not offered stores "EN" instead.
    virtual void SetLanguage(PlayerSettingsData& settings, const std::string& code);

    // The code of a stored language value: a known code, the code of a known language name (older saves), else
    // "EN".
    static std::string GetLangCodeFromVal(const std::string& value);
    // The code for a device language named in English ("Turkish" -> "TR"); "EN" for any other.
    static std::string CodeOfDeviceLanguage(const std::string& deviceLanguage);
};
