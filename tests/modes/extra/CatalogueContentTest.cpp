/*
 * Checks the content catalogues themselves, read through their Instance() accessors, and not ones
 * built in code. Avatars and countries are checked entry by entry for unique keys, allowed ranges
 * and a sprite in their atlas. The name tables are compared in two ways: the short fixed ones
 * value by value, the long word lists only by size, word length, letters and case. An edit to that
 * content therefore has to keep these rules or change the expected values here.
 */
#include "engine/ui/UIAtlas.h"
#include "modes/extra/Avatars.h"
#include "modes/extra/Countries.h"
#include "modes/extra/UNameTables.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

using Module::Core::Extra::Avatar;
using Module::Core::Extra::Avatars;
using Module::Core::Extra::Countries;
using Module::Core::Extra::Country;

namespace {

class CatalogueContentTest : public testing_support::EngineTest {};

// Looks only for upper-case letters, so hyphens and an empty string pass. The unsigned char
// parameter matters because std::isupper is undefined for negative values.
bool IsLower(const std::string& text) {
    return std::none_of(text.begin(), text.end(), [](unsigned char c) { return std::isupper(c); });
}

// Just the first letter may be upper case: "Min-ho" fits, but "Min-Ho" does not. The empty check
// comes first because text[0] is read next.
bool IsCapitalised(const std::string& text) {
    return !text.empty() && std::isupper(static_cast<unsigned char>(text[0])) && IsLower(text.substr(1));
}

// An empty string passes here; the word test rejects it through its minimum length.
bool IsAsciiWord(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isalpha(c) || c == '-'; });
}

TEST_F(CatalogueContentTest, AvatarsAreThirtyInAscendingLevelWithTheirPricesAndPictures) {
    const Avatars& catalogue = Avatars::Instance();
    ASSERT_EQ(catalogue.avatars.size(), 30u);
    const engine::UIAtlas* atlas = catalogue.GetAtlas();
    ASSERT_NE(atlas, nullptr);
    std::set<std::int32_t> ids;
    std::int32_t lastLimit = 0;
    // Sprite, id and level order are checked for every avatar, then the price rules by id. Equal
    // level limits may follow each other, but a lower one after a higher one fails.
    for (const std::shared_ptr<Avatar>& avatar : catalogue.avatars) {
        EXPECT_TRUE(ids.insert(avatar->Id).second) << "avatar " << avatar->Id << " is listed twice";
        EXPECT_GE(avatar->levelLimit, lastLimit) << "avatar " << avatar->Id;
        lastLimit = avatar->levelLimit;
        EXPECT_NE(atlas->GetSprite(avatar->spriteName), nullptr) << avatar->spriteName;
        const std::int32_t id = avatar->Id;
        // The id decides how an avatar is obtained: 1 to 6 are free from level 1, 7 to 18 are free
        // but need a level from 3 to 60, 19 to 24 cost cash and 25 to 30 cost gold. An avatar
        // added with an id in the wrong band fails even if its own values are sensible.
        if (id <= 6) {
            EXPECT_EQ(avatar->price, 0) << id;
            EXPECT_EQ(avatar->levelLimit, 1) << id;
        } else if (id <= 18) {
            EXPECT_EQ(avatar->price, 0) << id;
            EXPECT_GE(avatar->levelLimit, 3) << id;
            EXPECT_LE(avatar->levelLimit, 60) << id;
        } else if (id <= 24) {
            EXPECT_EQ(avatar->priceType, FundType::Cash) << id;
            EXPECT_GE(avatar->price, 5000) << id;
            EXPECT_LE(avatar->price, 40000) << id;
        } else {
            EXPECT_EQ(avatar->priceType, FundType::Gold) << id;
            EXPECT_GE(avatar->price, 20) << id;
            EXPECT_LE(avatar->price, 120) << id;
        }
    }
    // Thirty different ids with 1 as the lowest and 30 as the highest leave no room for a gap, so
    // these two checks prove that the ids are exactly 1 to 30.
    EXPECT_EQ(*ids.begin(), 1);
    EXPECT_EQ(*ids.rbegin(), 30);
    EXPECT_EQ(catalogue.avatars.front()->Id, 1);
}

TEST_F(CatalogueContentTest, CountriesHaveUniqueCodesNamesInEveryLanguageFlagsAndWeights) {
    const Countries& catalogue = Countries::Instance();
    EXPECT_GE(catalogue.countries.size(), 40u);
    const engine::UIAtlas* atlas = catalogue.GetAtlas();
    ASSERT_NE(atlas, nullptr);
    std::set<std::string> codes;
    int unweighted = 0;
    for (const std::shared_ptr<Country>& country : catalogue.countries) {
        EXPECT_TRUE(codes.insert(country->Code).second) << country->Code << " is listed twice";
        // The fields are gone through by address, so no string is copied. Here id is one of the
        // name fields, checked for text like the others, and not an identifier.
        for (const std::string* name : {&country->Name, &country->de, &country->es, &country->fr, &country->pt,
                                        &country->id, &country->it, &country->tr}) {
            EXPECT_FALSE(name->empty()) << country->Code;
        }
        EXPECT_NE(atlas->GetSprite(country->spriteName), nullptr) << country->spriteName;
        EXPECT_GE(country->weight, 0) << country->Code;
        EXPECT_LE(country->weight, 5) << country->Code;
        // Weight 0 is allowed but counted, because the content must have between one and five such
        // countries.
        unweighted += country->weight == 0 ? 1 : 0;
    }
    EXPECT_GT(unweighted, 0);
    EXPECT_LT(unweighted, 6);
    // These codes must stay in the catalogue whatever else is added or removed.
    for (const char* code : {"AL", "KR", "JP", "IT", "DE", "ES", "BR", "SE", "TR", "ID"}) {
        EXPECT_TRUE(codes.contains(code)) << code;
    }
}

// The tables are compared as whole vectors, so order and repeated entries count too. Sorting a
// table or removing its duplicates would fail the test even though the set of entries stayed the
// same.
TEST_F(CatalogueContentTest, TheFixedNameTablesAreAsTheGeneratorExpectsThem) {
    const UNameTables& t = UNameTables::Instance();
    using Table = UNameTables::Table;
    // Writes a part out several times in a row, which keeps the long runs of equal entries in the
    // expected tables readable.
    const auto repeated = [](Table part, int times) {
        Table whole;
        for (int i = 0; i < times; ++i) {
            whole.insert(whole.end(), part.begin(), part.end());
        }
        return whole;
    };
    // Appends the parts in the given order, for tables made of a listed part followed by a
    // repeated one.
    const auto joined = [](std::vector<Table> parts) {
        Table whole;
        for (const Table& part : parts) {
            whole.insert(whole.end(), part.begin(), part.end());
        }
        return whole;
    };
    const Table vowels = {"a", "e", "i", "o", "u"};
    EXPECT_EQ(t.name1, joined({{"gh", "br", "c",   "cr",  "dr", "g", "gr", "kr",  "k", "kh", "n", "q",
                                "qh", "sc", "scr", "str", "st", "t", "tr", "thr", "v", "vr", "x", "z"},
                               repeated({""}, 5)}));
    // Fifteen listed entries and four rounds of the five vowels make 35.
    EXPECT_EQ(t.name2, joined({{"a", "e", "ae", "ao", "ai", "au", "uo", "a", "e", "i", "o", "u", "i", "o", "u"},
                               repeated(vowels, 4)}));
    // The 65 listed entries already hold repeats, such as "c", "k" and "q", and 17 more copies of
    // one entry follow, which makes 82.
    EXPECT_EQ(t.name3, joined({{"cr", "cz", "dr", "gr", "c",  "k",   "n",   "q",   "t",  "v",  "x",   "z",  "c",
                                "cc", "gn", "gm", "gv", "gz", "k",   "kk",  "kn",  "kr", "kt", "kv",  "kz", "lg",
                                "lk", "lq", "lx", "lz", "nc", "ndr", "nkr", "ngr", "nk", "nq", "nqr", "nz", "q",
                                "qr", "qn", "rc", "rg", "rk", "rkr", "rq",  "rqr", "sc", "sq", "str", "t",  "v",
                                "vr", "x",  "z",  "q",  "k",  "rr",  "r",   "t",   "tt", "vv", "v",   "x",  "z"},
                               repeated({""}, 17)}));
    EXPECT_EQ(t.name4, (Table{"a", "e", "i", "",  "a", "e",  "i",  "o",  "u",  "o",  "u",
                              "a", "e", "i", "o", "u", "oi", "ie", "ai", "ei", "eo", "ui"}));
    EXPECT_EQ(t.name5, (Table{"ks", "l", "ls", "n", "d", "ds", "k", "ns", "ts", "x"}));
    EXPECT_EQ(t.nonEnglishCountries, (Table{"AZ", "RO", "SA", "SY", "EG", "IR",    "IQ", "TR", "QA", "TN", "YE", "OM",
                                            "LY", "MM", "PK", "PS", "SD", "CN-XZ", "ID", "IN", "JP", "UZ", "LK"}));
    EXPECT_EQ(t.germanConutries, (Table{"DE", "CH", "AT", "LT", "LU", "NL"}));
    // PE, PA and PR are listed twice, so the table has 26 entries but 23 different codes. The
    // groups also overlap: ES is in this table and in the Scandinavian one, and DE is in the
    // German and the Scandinavian one.
    EXPECT_EQ(t.latinCountries, (Table{"ES", "PT", "AR", "BR", "BO", "CO", "CL", "CR", "DO", "EC", "SV", "GT", "HN",
                                       "MX", "NI", "PA", "PY", "PE", "PR", "HT", "UY", "VE", "PE", "PA", "PR", "SM"}));
    EXPECT_EQ(t.scandinavianCountries, (Table{"DE", "FI", "IS", "NO", "SE", "DK", "ES"}));
    const std::vector<std::size_t> sizes = {t.name1.size(), t.name2.size(), t.name3.size(), t.name4.size(),
                                            t.name5.size()};
    // Repeats the lengths of the five name parts as plain numbers, so a mistake in the helpers
    // above cannot go unnoticed.
    EXPECT_EQ(sizes, (std::vector<std::size_t>{29, 35, 82, 22, 10}));
}

TEST_F(CatalogueContentTest, TheWordTablesHaveTheirSizesLengthsAndCase) {
    const UNameTables& t = UNameTables::Instance();
    enum class Case { Capitalised, Lower };
    // What one word list must satisfy. The table is held by reference to the loaded instance, so
    // building the rules copies no list.
    struct Rule {
        const char* name;
        const UNameTables::Table& table;
        std::size_t size;
        std::size_t shortest;
        std::size_t longest;
        Case mostly;
        // Entries of the other case allowed.
        std::size_t exceptions;
    };
    const Rule rules[] = {
        {"japaneseNames", t.japaneseNames, 44, 3, 11, Case::Capitalised, 10},
        {"koreanNames", t.koreanNames, 55, 3, 11, Case::Capitalised, 10},
        {"germanNames", t.germanNames, 110, 3, 11, Case::Capitalised, 20},
        {"latinNames", t.latinNames, 138, 3, 11, Case::Lower, 0},
        {"italianNames", t.italianNames, 118, 3, 11, Case::Lower, 0},
        {"scandinavianNames", t.scandinavianNames, 138, 3, 11, Case::Lower, 10},
        {"generalNames", t.generalNames, 125, 3, 11, Case::Lower, 20},
        {"primary", t.primary, 250, 3, 12, Case::Lower, 0},
        {"secondary", t.secondary, 269, 3, 10, Case::Lower, 0},
    };
    for (const Rule& rule : rules) {
        EXPECT_EQ(rule.table.size(), rule.size) << rule.name;
        std::size_t otherCase = 0;
        // Every entry must meet the length and letter rules, but case is only counted, since some
        // lists mix both. For example, germanNames may have up to 20 of its 110 entries that are
        // not capitalised, while latinNames may have no upper-case letter at all. Lengths are
        // bytes, which equal characters as long as the entries are ASCII, and a hyphen counts as
        // one.
        for (const std::string& entry : rule.table) {
            EXPECT_GE(entry.size(), rule.shortest) << rule.name << ": " << entry;
            EXPECT_LE(entry.size(), rule.longest) << rule.name << ": " << entry;
            EXPECT_TRUE(IsAsciiWord(entry)) << rule.name << ": " << entry;
            const bool fits = rule.mostly == Case::Lower ? IsLower(entry) : IsCapitalised(entry);
            otherCase += fits ? 0 : 1;
        }
        EXPECT_LE(otherCase, rule.exceptions) << rule.name;
    }
    const auto hyphenated = std::count_if(t.koreanNames.begin(), t.koreanNames.end(),
                                          [](const std::string& name) { return name.find('-') != std::string::npos; });
    // More than half of the Korean names must have a hyphen, so at least 28 of the 55: 27 x 2 = 54
    // is too few. The size is cast because the count is signed and the size is not.
    EXPECT_GT(hyphenated * 2, static_cast<long>(t.koreanNames.size()));
}

} // namespace
