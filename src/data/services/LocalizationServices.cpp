/*
 * Turns stored values and device language names into the game's language codes, and stores the
 * player's choice. Both name lookups share one search over the Known table, which falls back to
 * "EN". An installed manager can override SystemLang2Lang and SetLanguage, but not the static
 * lookups.
 */
#include "data/services/LocalizationServices.h"

#include "data/records/PlayerSettingsData.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"

#include <algorithm>

namespace {

using Language = LocalizationServices::KnownLanguage;
constexpr const auto& Known = LocalizationServices::Known;

template <typename Match> std::string CodeWhere(Match match) {
    const auto found = std::find_if(Known.begin(), Known.end(), match);
    return found != Known.end() ? found->code : LocalizationServices::DefaultLanguage;
}

} // namespace

const std::array<LocalizationServices::KnownLanguage, 8> LocalizationServices::Known = {{
    {"DE", "Deutsch", "German"},
    {"EN", "English", "English"},
    {"ES", "Español", "Spanish"},
    {"FR", "Français", "French"},
    {"ID", "Indonesian", "Indonesian"},
    {"IT", "Italiano", "Italian"},
    {"PT", "Português", "Portuguese"},
    {"TR", "Türkçe", "Turkish"},
}};

// Codes are tried before names: "DE" comes back as it is, and "Deutsch" gives "DE". Matching is
// exact, so "deutsch" gives "EN".
std::string LocalizationServices::GetLangCodeFromVal(const std::string& value) {
    const bool isCode =
        std::any_of(Known.begin(), Known.end(), [&](const Language& language) { return value == language.code; });
    return isCode ? value : CodeWhere([&](const Language& language) { return value == language.displayName; });
}

std::string LocalizationServices::CodeOfDeviceLanguage(const std::string& deviceLanguage) {
    return CodeWhere([&](const Language& language) { return deviceLanguage == language.deviceName; });
}

std::string LocalizationServices::SystemLang2Lang() {
    const std::string device = engine::Device::SystemLanguage();
    engine::Log::Info("DEVICE LANGUAGE {}", device);
    return CodeOfDeviceLanguage(device);
}

void LocalizationServices::SetLanguage(PlayerSettingsData& settings, const std::string& code) {
    // The language already stored is kept without asking whether it is offered.
    if (code == settings.language) {
        return;
    }
    // Languages() is virtual, so an installed manager decides what is offered; with the default
    // list, choosing "DE" stores "EN".
    const std::vector<std::string> offered = Languages();
    const bool known = !code.empty() && std::find(offered.begin(), offered.end(), code) != offered.end();
    settings.language = known ? code : DefaultLanguage;
}
