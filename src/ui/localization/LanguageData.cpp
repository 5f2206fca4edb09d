/*
 * Keeps a language's key and text rows in a plain vector and searches it from the front, so the
 * earliest row with a key wins. Add merges finished rows as they are, whereas Set first normalises
 * an imported row and then overwrites or appends. Deserialize replaces the whole table, and
 * Serialize writes it back under the same "data" name.
 */
#include "ui/localization/LanguageData.h"

#include "engine/core/Json.h"
#include "ui/localization/TrimWhiteSpace.h"

#include <algorithm>

namespace Module::Localization {

void to_json(engine::Json& json, const LocalizeData& row) {
    json = {{"key", row.key}, {"value", row.value}};
}

void from_json(const engine::Json& json, LocalizeData& row) {
    row.key = engine::JsonValue(json, "key", std::string());
    row.value = engine::JsonValue(json, "value", std::string());
}

namespace {

constexpr std::string_view LinkOpening = "[url";
constexpr std::string_view LinkClosing = "[/url]";

std::string ReplaceAll(std::string text, std::string_view find, std::string_view replacement) {
    // The search resumes behind the inserted text. Both link replacements contain the very mark
    // they replace, so restarting at the same spot would never end.
    for (std::size_t at = text.find(find); at != std::string::npos; at = text.find(find, at + replacement.size())) {
        text.replace(at, find.size(), replacement);
    }
    return text;
}

} // namespace

std::string LanguageData::GetValue(const std::string& key) const {
    const auto found = std::find_if(data.begin(), data.end(), [&](const LocalizeData& row) { return row.key == key; });
    return found != data.end() ? found->value : std::string();
}

void LanguageData::Add(const std::vector<LocalizeData>& rows) {
    for (const LocalizeData& row : rows) {
        Add(row);
    }
}

void LanguageData::Add(const LocalizeData& row) {
    LocalizeData* existing = Find(row.key);
    if (existing == nullptr) {
        data.push_back(row);
    } else if (Language() == "EN") {
        existing->value = row.value;
    }
}

void LanguageData::Clear() {
    data = {};
}

void LanguageData::Set(const std::string& key, const std::string& value) {
    const std::string trimmedKey = TrimWhiteSpace(key);
    std::string text = ReplaceAll(value, "\\n", "\n");
    text = ReplaceAll(std::move(text), LinkClosing, linkEnd);
    // Pass text with the short link marks only: already expanded text still contains them and
    // would be wrapped again.
    text = ReplaceAll(std::move(text), LinkOpening, linkStart);
    if (LocalizeData* existing = Find(trimmedKey)) {
        existing->value = std::move(text);
    } else {
        data.push_back({trimmedKey, std::move(text)});
    }
}

bool LanguageData::Deserialize(const engine::Json& json) {
    data.clear();
    const auto rows = json.find("data");
    // A missing or unsuitable "data" entry leaves an empty table and still counts as success.
    if (rows == json.end() || !rows->is_array()) {
        return true;
    }
    for (const engine::Json& row : *rows) {
        // Entries that are not objects are skipped; duplicate keys are kept as separate rows.
        if (row.is_object()) {
            data.push_back(row.get<LocalizeData>());
        }
    }
    return true;
}

engine::Json LanguageData::Serialize() const {
    return {{"data", data}};
}

// The pointer goes into the vector, so appending or clearing rows can invalidate it.
LocalizeData* LanguageData::Find(const std::string& key) {
    const auto found = std::find_if(data.begin(), data.end(), [&](const LocalizeData& row) { return row.key == key; });
    return found != data.end() ? &*found : nullptr;
}

} // namespace Module::Localization
