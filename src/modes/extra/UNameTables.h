#pragma once

#include "foundation/resources/Resource.h"

#include <string>
#include <vector>

// The rival-name generator's word tables (content/modes/UNameTables.json). Empty entries and repeats are kept: they
// weight the draws.
class UNameTables : public OstrelLib::ResourceSingleton::Resource<UNameTables> {
public:
    static constexpr const char* assetName = "UNameTables";

    using Table = std::vector<std::string>;

    Table japaneseNames;
    Table koreanNames;
    Table germanNames;
    Table latinNames;
    Table italianNames;
    Table scandinavianNames;
    Table generalNames;
    // The parts of an invented word: onset, vowel, middle cluster, vowel, ending.
    Table name1;
    Table name2;
    Table name3;
    Table name4;
    Table name5;
    Table nonEnglishCountries;
    Table germanConutries;
    Table latinCountries;
    Table scandinavianCountries;
    // Adjectives and nouns.
    Table primary;
    Table secondary;

    bool Deserialize(const engine::Json& data) override;
};
