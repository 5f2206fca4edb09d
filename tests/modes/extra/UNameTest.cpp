#include "modes/extra/UName.h"

#include "modes/extra/CatalogueFixture.h"
#include "modes/extra/UNameTables.h"

#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

using Module::Core::Opponent;

namespace {

constexpr int Draws = 3000;

// The content's tables with each given-name table replaced by one marker name, so a test sees which table a name
// came from.
class UNameTest : public modes_test::CatalogueFixture {
protected:
    void SetUp() override {
        CatalogueFixture::SetUp();
        UNameTables& t = UNameTables::Instance();
        t.japaneseNames = {"jpmark"};
        t.koreanNames = {"krmark"};
        t.germanNames = {"demark"};
        t.latinNames = {"lamark"};
        t.italianNames = {"itmark"};
        t.scandinavianNames = {"scmark"};
        t.generalNames = {"gnmark"};
    }

    static UNameTables& Tables() { return UNameTables::Instance(); }

    // The markers found in names drawn for the code.
    static std::set<std::string> MarkersFor(const std::optional<std::string>& code) {
        static const std::regex marker("(jp|kr|de|la|it|sc|gn)mark", std::regex::icase);
        std::set<std::string> seen;
        for (int i = 0; i < Draws; ++i) {
            const std::string name = UName::GetName(code);
            std::smatch found;
            if (std::regex_search(name, found, marker)) {
                std::string lower = found[1].str();
                for (char& c : lower) {
                    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                }
                seen.insert(lower);
            }
        }
        return seen;
    }
};

TEST_F(UNameTest, EveryNameHasOneToFifteenCharacters) {
    UNameTables::UnloadStatic();
    for (const std::optional<std::string>& code : std::vector<std::optional<std::string>>{
             std::nullopt, "", "KR", "JP", "IT", "ES", "BR", "DE", "SE", "TR", "ID", "US"}) {
        for (int i = 0; i < Draws; ++i) {
            const std::string name = UName::GetName(code);
            EXPECT_GE(name.size(), 1u) << code.value_or("null");
            EXPECT_LE(name.size(), 15u) << code.value_or("null") << ": " << name;
        }
    }
}

TEST_F(UNameTest, EachCodeDrawsGivenNamesOfItsLanguageGroupOnly) {
    struct Case {
        std::optional<std::string> code;
        std::set<std::string> markers;
    };
    // "DE" stands in the German and the Nordic lists and is German; "ES" stands in the Latin and the Nordic ones
    // and is Latin; "JP" is a non-English country that still has its own names.
    const std::vector<Case> cases = {
        {"KR", {"kr"}}, {"JP", {"jp"}}, {"IT", {"it"}}, {"ES", {"la"}}, {"BR", {"la"}},
        {"DE", {"de"}}, {"CH", {"de"}}, {"SE", {"sc"}}, {"FI", {"sc"}}, {"US", {"gn"}},
        {"", {"gn"}},   {"TR", {}},     {"ID", {}},     {"CN-XZ", {}},  {std::nullopt, {"gn"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MarkersFor(c.code), c.markers) << c.code.value_or("null");
    }
}

TEST_F(UNameTest, ANonEnglishCodeOtherThanJapanNeverYieldsAGivenName) {
    for (const std::string& code : Tables().nonEnglishCountries) {
        if (code != "JP") {
            EXPECT_TRUE(MarkersFor(code).empty()) << code;
        }
    }
}

TEST_F(UNameTest, AnInventedWordHasAFourthPartOnlyAfterAMiddleClusterAndThatPartIsA) {
    UNameTables& t = Tables();
    t.name1 = {"b"};
    t.name2 = {"o"};
    // The cluster equal to the onset or the ending is drawn again.
    t.name3 = {"", "k", "b", "s"};
    t.name4 = {"a", "e", "", "i"};
    t.name5 = {"s"};
    t.secondary = {"noun"};
    std::map<std::string, int> seen;
    for (int i = 0; i < Draws; ++i) {
        ++seen[UName::GenerateRandomName()];
    }
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_GT(seen["bos"], 0);
    EXPECT_GT(seen["bokas"], 0);
    EXPECT_GT(seen["noun"], 0);
}

TEST_F(UNameTest, ACombinedNameTooLongLosesItsSeparatorsBeforeTheCut) {
    UNameTables& t = Tables();
    t.generalNames = {"abcdefghi"};
    t.primary = {"qwertyuiopas"};
    t.secondary = {"zxcvbnmlkj"};
    std::set<std::string> combined;
    for (int i = 0; i < Draws; ++i) {
        const std::string name = UName::GetName(std::nullopt);
        EXPECT_EQ(name.find_first_of(".-_"), std::string::npos) << name;
        // A given name with a word; an invented name never holds the given one.
        const bool withWord = name.find("Qwerty") != std::string::npos || name.find("Zxcvbn") != std::string::npos;
        if (withWord && (name.find("Abc") != std::string::npos || name.find("ABC") != std::string::npos)) {
            combined.insert(name);
        }
    }
    const std::set<std::string> expected = {"QwertyuiopasAbc", "QwertyuiopasABC", "AbcdefghiQwerty", "ABCDEFGHIQwerty",
                                            "ZxcvbnmlkjAbcde", "ZxcvbnmlkjABCDE", "AbcdefghiZxcvbn", "ABCDEFGHIZxcvbn"};
    EXPECT_EQ(combined, expected);
}

TEST_F(UNameTest, APrefixJoinsWithTheSeparatorOnlyBelowNineCharacters) {
    UNameTables& t = Tables();
    t.primary = {"RED"};
    struct Case {
        std::string word;
        std::regex expected;
    };
    const Case cases[] = {{"fox", std::regex(R"(^Red[._-]?Fox\d*$)")}, {"foxes", std::regex(R"(^RedFoxes\d*$)")}};
    for (const Case& c : cases) {
        // Both roads of an invented name give the word: the noun table and the five parts.
        t.secondary = {c.word};
        t.name1 = {c.word.substr(0, 1)};
        t.name2 = {c.word.substr(1, 1)};
        t.name3 = {""};
        t.name4 = {""};
        t.name5 = {c.word.substr(2)};
        std::set<char> separators;
        for (int i = 0; i < Draws; ++i) {
            const std::string name = UName::GetName("TR");
            EXPECT_TRUE(std::regex_match(name, c.expected)) << name;
            if (name.size() > 3 && !std::isalpha(static_cast<unsigned char>(name[3]))) {
                separators.insert(name[3]);
            }
        }
        EXPECT_EQ(separators.empty(), c.word == "foxes") << c.word;
    }
}

TEST_F(UNameTest, GetMultipleFillsEverySlotAndAnEmptyArrayDrawsNothing) {
    MakeCountries({{"DE", 2}, {"JP", 1}});
    std::array<Opponent, 10> board;
    UName::GetMultiple(board);
    for (const Opponent& user : board) {
        EXPECT_TRUE(user.IsValid());
        EXPECT_TRUE(user.flag == "Flag_DE" || user.flag == "Flag_JP") << user.flag;
    }

    Seed(11);
    std::array<Opponent, 0> none;
    UName::GetMultiple(none);
    const std::uint32_t next = engine::Random::Shared().NextUInt();
    Seed(11);
    EXPECT_EQ(next, engine::Random::Shared().NextUInt());
}

// With no country to draw, the general names stand in (null code) and the flag stays empty.
void ExpectGeneralNamesWithoutFlag() {
    bool general = false;
    for (int i = 0; i < 200; ++i) {
        const Opponent user = UName::GetOne();
        EXPECT_TRUE(user.IsValid());
        EXPECT_EQ(user.flag, "");
        std::string lower = user.name;
        for (char& c : lower) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        EXPECT_EQ(lower.find("krmark"), std::string::npos) << user.name;
        general = general || lower.find("gnmark") != std::string::npos;
    }
    EXPECT_TRUE(general);
}

TEST_F(UNameTest, AnEmptyCountryCatalogueGivesGeneralNamesAndNoFlag) {
    MakeCountries({});
    ExpectGeneralNamesWithoutFlag();
}

TEST_F(UNameTest, ACatalogueWithoutWeightsGivesGeneralNamesAndNoFlag) {
    MakeCountries({{"KR", 0}});
    ExpectGeneralNamesWithoutFlag();
}

} // namespace
