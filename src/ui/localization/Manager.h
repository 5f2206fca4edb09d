#pragma once

#include "engine/tasks/Task.h"
#include "foundation/Callback.h"
#include "foundation/resources/Resource.h"

#include <array>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Module::Localization {

class LanguageData;

// The localization manager: the languages the game offers, the table of the current language and the event raised
// after each table load. The current language itself is the player's saved setting. Main thread only.
class Manager : public OstrelLib::ResourceSingleton::Resource<Manager> {
public:
    static constexpr const char* assetName = "Manager";

    static constexpr const char* German = "DE";
    static constexpr const char* defaultLanguage = "EN";
    static constexpr const char* Spanish = "ES";
    static constexpr const char* French = "FR";
    static constexpr const char* Indonesian = "ID";
    static constexpr const char* Italian = "IT";
    static constexpr const char* Portuguese = "PT";
    static constexpr const char* Turkish = "TR";

    // Code and display name of every known language, in this order (the first of a repeated name wins).
    static const std::array<std::pair<const char*, const char*>, 8> code2Lang;

    // The codes the game offers, from the asset (and rewritten by the sheet import).
    std::vector<std::string> languages;
    // The loaded table: at most one language, the one loaded last.
    std::unordered_map<std::string, std::unordered_map<std::string, std::string>> dict;

    // The current language code; reading it repairs the stored setting and loads its table when needed.
    static std::string Language();
    // Stores and loads the language; a code not offered becomes "EN". The current language again does nothing.
    static void SetLanguage(const std::string& value);
    static const std::vector<std::string>& Languages();
    static bool IsGerman() { return Language() == German; }
    static bool IsSpanish() { return Language() == Spanish; }
    static bool IsFrench() { return Language() == French; }
    static bool IsPortuguese() { return Language() == Portuguese; }
    static bool IsIndonesian() { return Language() == Indonesian; }
    static bool IsItalian() { return Language() == Italian; }
    static bool IsTurkish() { return Language() == Turkish; }

    // The text of the key in the current language; the key itself when the table lacks it.
    static std::string Get(const std::string& key);
    // Whether the key has a text of its own: not empty, not the key, not blank.
    static bool HasValue(const std::string& key);
    // The key's text in a language's table read directly, without touching the current one; "" without a table.
    static std::string Get(const std::string& lang, const std::string& key);
    // The code of a stored value: a known code, the code of a known display name (older saves), else "EN".
    static std::string GetLangCodeFromVal(const std::string& value);
    // The code of the device's language; "EN" for every language without a code here.
    static std::string SystemLang2Lang();

    // Raised after every table load, with the new table already in place.
    static Callback<> OnLocalize;

    // Replaces a stored language that is not offered by its code, else by "EN".
    void FixLanguage();
    // Loads the language's table into `dict`; a missing table falls back to "EN".
    void Set(const std::string& lang);
    // The language's table asset, or null.
    LanguageData* GetData(const std::string& lang);
    // Rebuilds the table assets from the sheet "Localization.csv" in the data folder, writes them back and reloads
    // the current language; true when every table was rebuilt and written. All or nothing: a sheet that is not the
    // expected table, or a table that cannot be written, leaves every table as it was (the reason logged).
    bool ReadCSV();
    // The developer import: downloads the sheet, then reads it. A failed download leaves an earlier file to read.
    static engine::Task<bool> ImportFromSheet();

    bool Deserialize(const engine::Json& json) override;

private:
    std::string StoredLanguage() const;
    void Store(const std::string& code);
    bool Offers(const std::string& code) const;
    void EnsureLanguages();
};

} // namespace Module::Localization
