/*
 * Fills language tables directly, without the manager or any content, and reads the texts back by
 * key. Rows come in by Add, Set or Deserialize, which treat repeated keys and raw text
 * differently.
 */
#include "ui/localization/LanguageData.h"
#include "engine/core/Json.h"

#include <gtest/gtest.h>

#include <memory>

using Module::Localization::LanguageData;

namespace {

// The name must be set before rows are added, since it decides how Add treats a repeated key.
std::unique_ptr<LanguageData> Table(const std::string& code) {
    auto table = std::make_unique<LanguageData>();
    table->SetName(code);
    return table;
}

TEST(LanguageData, AddReplacesARepeatedKeyInEnglishOnly) {
    const auto english = Table("EN");
    const auto german = Table("DE");
    for (LanguageData* table : {english.get(), german.get()}) {
        table->Add({{"Button.OK", "first"}, {"Button.NO", "no"}, {"Button.OK", "second"}});
    }

    EXPECT_EQ(english->GetValue("Button.OK"), "second");
    EXPECT_EQ(german->GetValue("Button.OK"), "first");
    EXPECT_EQ(english->data.size(), 2u);
    EXPECT_EQ(german->data.size(), 2u);
    EXPECT_EQ(german->GetValue("Missing"), "");
}

// Only the key is trimmed: the space after "Danke" stays. The backslash and n in the value become
// a real line break, and a link gets underline and colour tags around it.
TEST(LanguageData, SetTrimsTheKeyExpandsBreaksAndLinksAndKeepsTheLastText) {
    const auto table = Table("DE");

    table->Set("  Dialog.Msg.Privacy ", "Lies [url=https://example.org/p]hier[/url].\\nDanke ");
    table->Set("Button.OK", "erst");
    table->Set("Button.OK", "dann");

    EXPECT_EQ(table->GetValue("Dialog.Msg.Privacy"),
              "Lies [u][c][21AAFF][url=https://example.org/p]hier[/url][-][/c][/u].\nDanke ");
    EXPECT_EQ(table->GetValue("Button.OK"), "dann");
    EXPECT_EQ(table->data.size(), 2u);
}

TEST(LanguageData, ReadsItsRowsFieldByField) {
    const auto table = Table("EN");

    table->Deserialize(engine::Json::parse(R"({"data": [{"key": "a", "value": "b"}, 7, {"key": "c"}]})"));

    // The 7 is skipped, but the row without a value is kept. The size shows this, as GetValue
    // gives "" for a missing key too.
    ASSERT_EQ(table->data.size(), 2u);
    EXPECT_EQ(table->GetValue("a"), "b");
    EXPECT_EQ(table->GetValue("c"), "");
    EXPECT_EQ(table->Serialize()["data"][0]["value"], "b");
}

} // namespace
