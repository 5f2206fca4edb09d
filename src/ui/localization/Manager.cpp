/*
 * Keeps one language's texts in `dict` and decides which language that is, while the chosen code
 * itself lives in the player's settings. A read goes through Language(), which fills an empty
 * language list, repairs the stored code and, if its table is not in `dict`, loads it with Set(),
 * which then raises OnLocalize. The developer import takes another path: ReadCSV() checks the
 * sheet, refills the table assets, has LocalizationUpdate write them and reloads, restoring rows
 * and language list when the writing fails.
 */
#include "ui/localization/Manager.h"

#include "data/PlayerDB.h"
#include "data/records/PlayerSettingsData.h"
#include "data/services/LocalizationServices.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Spreadsheet.h"
#include "ui/localization/LanguageData.h"
#include "ui/localization/LocalizationUpdate.h"
#include "ui/localization/TrimWhiteSpace.h"

#include <algorithm>

namespace Module::Localization {

// The player data's table of known languages (constant-initialised, so it is ready before this runs).
const std::array<std::pair<const char*, const char*>, 8> Manager::code2Lang = [] {
    std::array<std::pair<const char*, const char*>, 8> names{};
    // transform does not check the size of `names`, so Known may hold at most eight entries; with
    // fewer, the remaining pairs would stay null.
    std::transform(LocalizationServices::Known.begin(), LocalizationServices::Known.end(), names.begin(),
                   [](const LocalizationServices::KnownLanguage& known) {
                       return std::pair{known.code, known.displayName};
                   });
    return names;
}();

Callback<> Manager::OnLocalize;

namespace {

// A language column's header: a code such as "EN" or "pt-BR".
bool IsLanguageCode(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    });
}

// Why the sheet is not the table of texts the import expects, so that nothing of it is imported; empty when it is.
// Damaged line ends show as a header cell that runs into the next row or as rows longer than the header.
std::string SheetDamage(const engine::Spreadsheet& sheet) {
    if (!sheet.Error().empty()) {
        return sheet.Error();
    }
    // Row 0 is the header, so a usable sheet has at least two rows.
    if (sheet.RowCount() < 2) {
        return "it holds no rows of texts below its header";
    }
    // Starts at 1 because column 0 holds the keys; its header may say anything. The messages count
    // from one, hence the + 1.
    for (std::size_t column = 1; column < sheet.ColumnCount(); ++column) {
        if (!IsLanguageCode(TrimWhiteSpace(sheet.Cell(0, column).value_or("")))) {
            return "the header's column " + std::to_string(column + 1) + " is no language code";
        }
    }
    for (std::size_t row = 1; row < sheet.RowCount(); ++row) {
        // ColumnCount() is the index just past the header's last cell, so a cell found there means
        // the row is longer than the header.
        if (sheet.Cell(row, sheet.ColumnCount())) {
            return "row " + std::to_string(row + 1) + " has more cells than the header";
        }
    }
    return {};
}

void FillTables(const engine::Spreadsheet& sheet, const std::vector<LanguageData*>& tables) {
    // Emptied first, so a key that was removed from the sheet also disappears from the tables.
    for (LanguageData* table : tables) {
        if (table != nullptr) {
            table->Clear();
        }
    }
    for (std::size_t row = 1; row < sheet.RowCount(); ++row) {
        const std::string key = sheet.Cell(row, 0).value_or("");
        if (key.empty()) {
            engine::Log::Warning("{} is null", key);
            continue;
        }
        // tables[i] belongs to sheet column i + 1, as ReadCSV() built the list: with the header
        // "key,EN,TR", tables[1] is TR and reads column 2.
        for (std::size_t i = 0; i < tables.size(); ++i) {
            // A row shorter than the header has no text for the language: the key stays out of its table, so
            // the game shows the key rather than an empty text.
            const auto text = sheet.Cell(row, i + 1);
            if (tables[i] != nullptr && text) {
                tables[i]->Set(key, *text);
            }
        }
    }
}

// The tables' rows, to put back when an import cannot be written.
std::vector<std::vector<LocalizeData>> RowsOf(const std::vector<LanguageData*>& tables) {
    std::vector<std::vector<LocalizeData>> rows;
    for (const LanguageData* table : tables) {
        // A null table still gets an empty entry, so that PutBack() can match rows to tables by
        // index.
        rows.push_back(table != nullptr ? table->data : std::vector<LocalizeData>());
    }
    return rows;
}

void PutBack(const std::vector<LanguageData*>& tables, std::vector<std::vector<LocalizeData>> rows) {
    for (std::size_t i = 0; i < tables.size(); ++i) {
        if (tables[i] != nullptr) {
            tables[i]->data = std::move(rows[i]);
        }
    }
}

} // namespace

// EnsureLanguages() must come first, since FixLanguage() does nothing while the list is empty. If
// a load leaves `dict` empty, the next call tries again.
std::string Manager::Language() {
    Manager& manager = Instance();
    manager.EnsureLanguages();
    manager.FixLanguage();
    const std::string stored = manager.StoredLanguage();
    if (!manager.dict.empty() && manager.dict.contains(stored)) {
        return stored;
    }
    manager.Set(stored);
    // Read again instead of returning `stored`: Set() may have fallen back to "EN" and changed the
    // setting.
    return manager.StoredLanguage();
}

void Manager::SetLanguage(const std::string& value) {
    Manager& manager = Instance();
    manager.FixLanguage();
    if (value == manager.StoredLanguage()) {
        return;
    }
    const std::string code = !value.empty() && manager.Offers(value) ? value : defaultLanguage;
    // Stored before loading, because Set() raises OnLocalize. A listener asking for Language()
    // would otherwise see the old code, miss it in `dict` and load the old table again.
    manager.Store(code);
    manager.Set(code);
}

const std::vector<std::string>& Manager::Languages() {
    return Instance().languages;
}

std::string Manager::Get(const std::string& key) {
    // May load a table and raise OnLocalize before the lookup, so even this read can run
    // listeners.
    const std::string language = Language();
    if (language.empty()) {
        return key;
    }
    const auto& dict = Instance().dict;
    const auto table = dict.find(language);
    if (table == dict.end()) {
        engine::Log::Warning("Localization: {} language not found", language);
        return key;
    }
    const auto text = table->second.find(key);
    if (text == table->second.end()) {
        engine::Log::Warning("Localization: {} not present in {}", key, language);
        return key;
    }
    return text->second;
}

bool Manager::HasValue(const std::string& key) {
    const std::string text = Get(key);
    // Get() returns the key when there is no text, so a text that happens to equal its key counts
    // as missing too.
    return !text.empty() && text != key && !TrimWhiteSpace(text).empty();
}

std::string Manager::Get(const std::string& lang, const std::string& key) {
    LanguageData* table = Instance().GetData(lang);
    if (table == nullptr) {
        return {};
    }
    // Copied into a string before the unload, as the table is not to be used after it.
    std::string text = table->GetValue(key);
    engine::Resources::UnloadAsset(table);
    return text;
}

std::string Manager::GetLangCodeFromVal(const std::string& value) {
    return LocalizationServices::GetLangCodeFromVal(value);
}

std::string Manager::SystemLang2Lang() {
    return LocalizationServices::Current().SystemLang2Lang();
}

void Manager::FixLanguage() {
    // Without a list there is nothing to check the stored code against, and it is left alone.
    if (languages.empty()) {
        return;
    }
    const std::string stored = StoredLanguage();
    if (Offers(stored)) {
        return;
    }
    // The stored value may be a display name from an older save. Its code is taken only if the
    // game offers it; otherwise "EN" is stored. Storing loads no table; that is left to Set().
    const std::string code = GetLangCodeFromVal(stored);
    Store(Offers(code) ? code : defaultLanguage);
}

void Manager::Set(const std::string& lang) {
    FixLanguage();
    // A table already loaded is kept and OnLocalize is not raised again. ReadCSV() therefore
    // empties `dict` to force a reload.
    if (const auto loaded = dict.find(lang); loaded != dict.end() && !loaded->second.empty()) {
        return;
    }
    dict = {};
    LanguageData* table = GetData(lang);
    if (table == nullptr) {
        engine::Log::Warning("Localization: {} asset not found! Default EN will laoded", lang);
        // "EN" is tried first, so the fallback runs only if it has a table. Going through
        // SetLanguage() changes the stored setting along with the table. When `lang` is itself
        // "EN", this load fails as well and the error is logged.
        if (GetData(defaultLanguage) != nullptr) {
            SetLanguage(defaultLanguage);
        } else {
            engine::Log::Error("Localizartion: No language asset found!");
        }
        return;
    }
    if (table->data.empty()) {
        engine::Log::Error("Localization: {} asset data is empty ", lang);
        return;
    }
    auto& keys = dict[lang];
    for (const LocalizeData& row : table->data) {
        // emplace keeps the first row of a repeated key: with the rows ("A", "one") and ("A",
        // "two"), the text stays "one" and a warning is logged.
        if (!keys.emplace(row.key, row.value).second) {
            engine::Log::Warning("Localization: {} already present in {} asset!", row.key, lang);
        }
    }
    // Raised only after the loop has filled `dict`, so listeners that read texts of the stored
    // language find its table instead of starting another load.
    if (OnLocalize) {
        OnLocalize.Invoke();
    }
    // The rows were copied into `dict`, so the texts do not depend on the asset any more.
    engine::Resources::UnloadAsset(table);
}

LanguageData* Manager::GetData(const std::string& lang) {
    if (lang.empty()) {
        return nullptr;
    }
    return engine::Resources::Load<LanguageData>(lang);
}

bool Manager::ReadCSV() {
    const auto sheet = engine::Spreadsheet::ReadFile(engine::DataFolder::Shared(), LocalizationUpdate::FileName);
    if (!sheet) {
        engine::Log::Error("Localization: Failed to read file.");
        return false;
    }
    // The checks up to SheetDamage() run before anything is changed, so these early returns need
    // no rollback.
    if (sheet->ColumnCount() == 0) {
        engine::Log::Error("Localization: File empty.");
        return false;
    }
    if (const std::string damage = SheetDamage(*sheet); !damage.empty()) {
        engine::Log::Error("Localization: the sheet is not imported, every table stays as it was: {}", damage);
        return false;
    }
    const std::vector<std::string> languagesBefore = languages;
    languages.clear();
    std::vector<LanguageData*> tables;
    for (std::size_t column = 1; column < sheet->ColumnCount(); ++column) {
        languages.push_back(TrimWhiteSpace(sheet->Cell(0, column).value_or("")));
        // Null for a column without a table asset. The entry stays, since FillTables() relies on
        // the position, and the code remains in `languages`.
        tables.push_back(GetData(languages.back()));
    }
    if (std::none_of(tables.begin(), tables.end(), [](const LanguageData* table) { return table != nullptr; })) {
        engine::Log::Error("Localization: the sheet is not imported: no column names a language table");
        languages = languagesBefore;
        return false;
    }
    // Must be taken before FillTables(), which clears the tables in memory. If saving fails, these
    // rows and `languagesBefore` restore the state.
    std::vector<std::vector<LocalizeData>> rowsBefore = RowsOf(tables);
    FillTables(*sheet, tables);
    if (!LocalizationUpdate::SaveTables(tables)) {
        engine::Log::Error("Localization: the tables could not be written; every table stays as it was");
        PutBack(tables, std::move(rowsBefore));
        languages = languagesBefore;
        return false;
    }
    // Emptied so that the old texts are not kept: Language() finds no table and loads the new one,
    // after which Set() normally returns at its first check.
    dict = {};
    Set(Language());
    return true;
}

engine::Task<bool> Manager::ImportFromSheet() {
    // Named first: g++ 12 resumes a destroyed frame when a task is awaited inside a comparison.
    const LocalizationUpdate::Outcome downloaded = co_await LocalizationUpdate::Download();
    // Only a timeout ends the import here. After Failed the file in the data folder is read all
    // the same, so true can then mean that an earlier sheet was imported.
    if (downloaded == LocalizationUpdate::Outcome::TimedOut) {
        co_return false;
    }
    co_return Instance().ReadCSV();
}

bool Manager::Deserialize(const engine::Json& json) {
    languages = engine::JsonValue(json, "languages", std::vector<std::string>());
    return true;
}

std::string Manager::StoredLanguage() const {
    return PlayerDB::Settings().language;
}

void Manager::Store(const std::string& code) {
    PlayerDB::Settings().language = code;
}

bool Manager::Offers(const std::string& code) const {
    return std::find(languages.begin(), languages.end(), code) != languages.end();
}

void Manager::EnsureLanguages() {
    // Writes the list itself, so FixLanguage() and Offers() work with {"EN"} from then on.
    if (languages.empty()) {
        languages = {defaultLanguage};
    }
}

} // namespace Module::Localization
