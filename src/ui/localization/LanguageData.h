#pragma once

#include "engine/resources/Asset.h"
#include "ui/localization/LocalizeData.h"

#include <string>
#include <string_view>
#include <vector>

namespace Module::Localization {

// The table of one language: an asset named by its language code ("EN", "DE", ...) holding the rows in order.
class LanguageData : public engine::Asset {
public:
    // The widget kit's markup around a link: underline, colour 21AAFF, link; and the matching closing codes.
    static constexpr std::string_view linkStart = "[u][c][21AAFF][url";
    static constexpr std::string_view linkEnd = "[/url][-][/c][/u]";

    std::vector<LocalizeData> data;

    // The asset's name, which is its language code.
    const std::string& Language() const { return Name(); }

    // The text of the first row with that key (exact comparison); "" when there is none.
    std::string GetValue(const std::string& key) const;
    void Add(const std::vector<LocalizeData>& rows);
    // Appends a row with a new key; a known key takes the new text in "EN" and keeps its first text elsewhere.
    void Add(const LocalizeData& row);
    void Clear();
    // Writes one imported row: the key trimmed, "\n" written as two characters turned into a line break and
    // short links expanded to the kit's markup; a known key takes the new text.
    void Set(const std::string& key, const std::string& value);

    bool Deserialize(const engine::Json& json) override;
    engine::Json Serialize() const;

private:
    LocalizeData* Find(const std::string& key);
};

} // namespace Module::Localization
