// The shipped tables: every language holds the same keys with the same placeholders as English, and every key the
// code names is in them. A key added to the code fails here until all eight tables have it.

#include "engine/core/Json.h"
#include "engine/resources/Content.h"
#include "ui/localization/CompositeFormat.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace {

using Module::Localization::CompositeFormat;
using Table = std::map<std::string, std::string>;

// Kept in the order of the manager asset's list, since the two are compared as vectors. Each code
// is also the asset name of its table.
const std::vector<std::string> Codes = {"DE", "EN", "ES", "FR", "ID", "IT", "PT", "TR"};

// A file that cannot be opened gives an empty string, not an error.
std::string TextOf(const std::filesystem::path& file) {
    std::ifstream stream(file);
    std::stringstream text;
    text << stream.rdbuf();
    return text.str();
}

// A name that is not found gives an empty Json, and the last argument of parse keeps malformed
// text from throwing.
engine::Json Asset(const std::string& name) {
    const auto file = engine::Content::FindAsset(name);
    return file ? engine::Json::parse(TextOf(*file), nullptr, false) : engine::Json();
}

// The first row of a repeated key stays, as emplace does not overwrite. A row without a value is
// kept with "", which the test of every language then reports as an empty text.
Table TableOf(const std::string& code) {
    Table table;
    const engine::Json asset = Asset(code);
    for (const auto& row : asset["data"]) {
        table.emplace(row.value("key", ""), row.value("value", ""));
    }
    return table;
}

// Named tokens ("{usr}" in the notifications' texts) are filled in by replacement, not by the composite format.
const std::regex NamedToken("\\{[a-z]+\\}");

// A multiset ignores the order of the tokens but counts repeats: a text with {usr} twice does not
// match one with {usr} once.
std::multiset<std::string> NamedTokens(const std::string& text) {
    std::multiset<std::string> tokens;
    for (std::sregex_iterator it(text.begin(), text.end(), NamedToken), end; it != end; ++it) {
        tokens.insert(it->str());
    }
    return tokens;
}

// Must run before a text goes to CompositeFormat, which takes numbers in braces and would see a
// name there as a malformed format.
std::string WithoutNamedTokens(const std::string& text) {
    return std::regex_replace(text, NamedToken, "");
}

// Keys as the code names them: any literal of a key family ("Dialog.Msg.Exit"), and any literal handed to a
// lookup ("Cash" in Localize("Cash")).
std::set<std::string> KeysUsedInCode() {
    // The closing quote must follow the key directly, and the part after the family starts with a
    // capital or a digit. "Dialog.Msg.Exit" is therefore a key, while a literal such as
    // "Store.json" is not.
    static const std::regex family(
        "\"((Dialog|Button|Notify|Cover|Host|Format|Ingame|Message|EventDetail|GameType|Events|Common|Profile|"
        "LuckyTime|Offer|Intro|RateUs|Options|CollectorCorner|EditScheme|Racer|Store|Versus|Fuel|BugReport|Bugs|"
        "CarBundle|CarSelect|CarService|CarUpgrade|Daily|Garage|Trophies)\\.[A-Z0-9][A-Za-z0-9_.]*)\"");
    // Only a whole literal as the first argument counts: it must be followed by a comma or the
    // closing bracket, so a key put together with + is passed over. The \s also matches line
    // breaks, so a wrapped call is still found.
    static const std::regex lookup("(?:Localize|LocalizeFormat|SetText|SetTextFormat)\\(\\s*\"([^\"]+)\"\\s*[,)]");
    std::set<std::string> keys;
    // Files are searched as plain text, so a key quoted in a comment counts as used too.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(TRELUNE_SOURCE_DIR)) {
        const auto extension = entry.path().extension();
        if (extension != ".cpp" && extension != ".h") {
            continue;
        }
        // The text needs a variable of its own, because the regex iterators point into it while
        // they run.
        const std::string text = TextOf(entry.path());
        for (const std::regex* pattern : {&family, &lookup}) {
            for (std::sregex_iterator it(text.begin(), text.end(), *pattern), end; it != end; ++it) {
                // Group 1 is the bare key in both patterns, without its quotes. New patterns must
                // keep it that way.
                keys.insert((*it)[1]);
            }
        }
    }
    return keys;
}

TEST(ContentTables, TheManagerOffersTheEightLanguagesEachWithItsTable) {
    EXPECT_EQ(Asset("Manager")["languages"].get<std::vector<std::string>>(), Codes);
    for (const std::string& code : Codes) {
        EXPECT_FALSE(TableOf(code).empty()) << code;
    }
}

// Keys are compared both ways: the first inner loop finds those English does not have, the second
// those the language lacks. English is also compared with itself, which still checks that its
// formats are well formed and its texts are not empty.
TEST(ContentTables, EveryLanguageHasEveryKeyWithTheSamePlaceholders) {
    const Table english = TableOf("EN");
    for (const std::string& code : Codes) {
        const Table table = TableOf(code);
        std::set<std::string> keys;
        for (const auto& [key, text] : table) {
            keys.insert(key);
            const auto found = english.find(key);
            if (found == english.end()) {
                ADD_FAILURE() << code << " has " << key << ", English does not";
                continue;
            }
            EXPECT_EQ(NamedTokens(text), NamedTokens(found->second)) << code << " " << key << ": \"" << text << "\"";
            auto own = CompositeFormat::Placeholders(WithoutNamedTokens(text));
            auto expected = CompositeFormat::Placeholders(WithoutNamedTokens(found->second));
            // Stops the whole test, since the lists below cannot be read when either format is
            // malformed.
            ASSERT_TRUE(own && expected) << code << " " << key << ": a malformed format";
            // Word order differs between languages, so "{1} ... {0}" must equal "{0} ... {1}".
            // Only the set of indices counts here.
            std::sort(own->begin(), own->end());
            std::sort(expected->begin(), expected->end());
            EXPECT_EQ(*own, *expected) << code << " " << key << ": \"" << text << "\"";
            EXPECT_FALSE(text.empty()) << code << " " << key;
        }
        for (const auto& [key, text] : english) {
            EXPECT_TRUE(keys.contains(key)) << code << " lacks " << key;
        }
    }
}

// Looking in English is enough, as the test above holds the other tables to the same keys.
TEST(ContentTables, EveryKeyTheCodeNamesIsInTheTables) {
    const Table english = TableOf("EN");
    const std::set<std::string> used = KeysUsedInCode();
    // Proves that the search finds keys: with an empty set the loop below would pass without
    // checking anything.
    EXPECT_TRUE(used.contains("Format.StopWatch_Short"));
    for (const std::string& key : used) {
        EXPECT_TRUE(english.contains(key)) << key << " is named in the code but is in no table";
    }
}

TEST(ContentTables, FormatKeysTakeThePlaceholdersTheirCallersFill) {
    const Table english = TableOf("EN");
    for (const auto& [key, placeholders] : std::map<std::string, std::vector<int>>{{"Format.Sec", {0}},
                                                                                   {"TimeAgoFormat", {0}},
                                                                                   {"Format.StopWatch_Short", {0, 1}},
                                                                                   {"Notify.Err.NeedFund", {0}},
                                                                                   {"Format.Rank", {0}},
                                                                                   {"Button.OK", {}}}) {
        // Unlike the comparison between languages, this one is not sorted, so the stopwatch format
        // must use {0} before {1}.
        EXPECT_EQ(CompositeFormat::Placeholders(english.at(key)), placeholders) << key;
    }
}

} // namespace
