/*
 * Checks how a translation sheet becomes per-language tables, first from a CSV already on disk and
 * then from one fetched over HTTPS. The file at LocalizationUpdate::path() links the two halves:
 * the download writes it and ReadCSV reads it. The base fixture seeds an EN and a DE table with
 * one old row and removes the sheet, so a test can tell rebuilt tables from untouched ones. The
 * download fixture adds an address, a size cap and a scripted transport. Results are read both
 * from Manager and from the saved assets, because a failed import must leave memory and disk alike
 * unchanged.
 */
#include "ui/localization/LocalizationUpdate.h"

#include "engine/net/Http.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/DataFolder.h"
#include "support/HeldTransport.h"
#include "support/LogCapture.h"
#include "ui/localization/LocalizationTest.h"
#include "ui/localization/Manager.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <sstream>

namespace {

using Module::Localization::LocalizationUpdate;
using Module::Localization::Manager;

// Binary mode keeps line ends as stored, so comparisons are byte for byte. A file that cannot be
// opened gives an empty string.
std::string TextOf(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    std::stringstream text;
    text << stream.rdbuf();
    return text.str();
}

// EN is the one listed language at the start, while DE merely has a table on disk. Languages()
// therefore shows whether an import took effect.
class SheetImportTest : public testing_support::LocalizationTest {
protected:
    void SetUp() override {
        LocalizationTest::SetUp();
        UseContent({"EN"});
        WriteTable("EN", {{"Old.Key", "old"}});
        WriteTable("DE", {{"Old.Key", "alt"}});
        // A sheet left at this path would be read by the tests that expect none; remove() does not
        // mind if the file is absent.
        std::filesystem::remove(LocalizationUpdate::path());
    }
    // The temporary stream closes at the end of the statement, so the sheet is complete before the
    // import opens it. Binary mode stops the platform from altering the CR and LF bytes under
    // test.
    void WriteSheet(const std::string& text) { std::ofstream(LocalizationUpdate::path(), std::ios::binary) << text; }
    // The rows of a table as the import wrote it back to the content folder.
    std::map<std::string, std::string> SavedRows(const std::string& code) const {
        std::map<std::string, std::string> rows;
        const engine::Json asset = ReadAsset(code);
        for (const auto& row : asset["data"]) {
            // Collecting into a map makes the comparisons independent of the order in which rows
            // were saved.
            rows[row["key"]] = row["value"];
        }
        return rows;
    }
};

TEST_F(SheetImportTest, RebuildsEveryTableOfTheSheetAndReloadsTheCurrentLanguageOnce) {
    // The header cells carry spaces that must be trimmed to match EN and DE. The text cells hold a
    // backslash followed by n, which the import must turn into a real line break.
    WriteSheet("Key, EN , DE \nButton.OK,OK,Okay\nDialog.Msg.Two,Line one\\nline two,Zeile eins\\nZeile zwei\n");
    EXPECT_EQ(Manager::Get("Old.Key"), "old");
    // Counting starts after the first lookup, so just the events of the import are counted.
    int& events = CountLocalizeEvents();

    ASSERT_TRUE(Manager::Instance().ReadCSV());

    EXPECT_EQ(Manager::Languages(), (std::vector<std::string>{"EN", "DE"}));
    EXPECT_EQ(events, 1);
    EXPECT_EQ(Manager::Get("Dialog.Msg.Two"), "Line one\nline two");
    // An unknown key comes back as itself, so this shows that the old row was replaced and not
    // merged with the new ones.
    EXPECT_EQ(Manager::Get("Old.Key"), "Old.Key");
    EXPECT_EQ(SavedRows("EN"),
              (std::map<std::string, std::string>{{"Button.OK", "OK"}, {"Dialog.Msg.Two", "Line one\nline two"}}));
    EXPECT_EQ(SavedRows("DE"), (std::map<std::string, std::string>{{"Button.OK", "Okay"},
                                                                   {"Dialog.Msg.Two", "Zeile eins\nZeile zwei"}}));
}

TEST_F(SheetImportTest, SkipsEmptyKeysIgnoresUnknownLanguagesAndKeepsTheLastOfARepeatedKey) {
    // XX has no table, so its column is dropped. The third line has no key and is logged and
    // skipped. A appears twice, and its later row wins in both languages.
    WriteSheet("Key,EN,XX,DE\nA,first,x,erst\n,orphan,x,Waise\nA,second,x,zweit\nB,b\n");
    testing_support::LogCapture log;

    ASSERT_TRUE(Manager::Instance().ReadCSV());

    EXPECT_TRUE(log.Contains(" is null"));
    EXPECT_EQ(SavedRows("EN"), (std::map<std::string, std::string>{{"A", "second"}, {"B", "b"}}));
    // The short row has no German text: the key stays out of the table rather than showing as empty.
    EXPECT_EQ(SavedRows("DE"), (std::map<std::string, std::string>{{"A", "zweit"}}));
    EXPECT_FALSE(std::filesystem::exists(content.Path() / "XX.json"));
}

TEST_F(SheetImportTest, ReadsASpreadsheetProgramsExport) {
    // Written by Gnumeric's ssconvert (CR LF row ends, quoted cells with commas, quotes and line breaks, UTF-8).
    std::filesystem::copy_file(std::filesystem::path(TRELUNE_TEST_FIXTURES) / "GnumericExport.csv",
                               LocalizationUpdate::path());
    // A column is imported if its language already has a table, so TR needs one, even without
    // rows.
    WriteTable("TR", {});

    ASSERT_TRUE(Manager::Instance().ReadCSV());

    const auto english = SavedRows("EN");
    EXPECT_EQ(english.at("Button.OK"), "OK");
    EXPECT_EQ(english.at("Dialog.Msg.Quote"), "Say \"go\", then drive");
    EXPECT_EQ(english.at("Dialog.Msg.Lines"), "First line\nSecond line");
    EXPECT_EQ(english.at("Dialog.Msg.Link"),
              "Read [u][c][21AAFF][url=https://example.org/privacy]this[/url][-][/c][/u]\nThanks");
    EXPECT_EQ(english.at("Common.Never"), "Never");
    // The five keys looked up above are the whole table: commas and line breaks inside quoted
    // cells did not create extra rows.
    EXPECT_EQ(english.size(), 5u);
    EXPECT_EQ(SavedRows("DE").at("Dialog.Msg.Quote"), "Sag „los\", dann fahr");
    EXPECT_EQ(SavedRows("TR").at("Common.Never"), "Hiç");
    EXPECT_EQ(SavedRows("TR").at("Dialog.Msg.Lines"), "İlk satır\nİkinci satır");
}

// SetUp removed the sheet, so the first call finds no file and the second finds one of zero bytes.
// Both return false, but with different messages.
TEST_F(SheetImportTest, AMissingOrEmptySheetChangesNothing) {
    testing_support::LogCapture log;
    EXPECT_FALSE(Manager::Instance().ReadCSV());
    EXPECT_TRUE(log.Contains("Localization: Failed to read file."));

    WriteSheet("");
    EXPECT_FALSE(Manager::Instance().ReadCSV());
    EXPECT_TRUE(log.Contains("Localization: File empty."));
    EXPECT_EQ(Manager::Get("Old.Key"), "old");
}

// The reason is a fragment of the expected log message, which proves that the sheet was refused
// for the intended cause and not for another one.
struct DamagedSheet {
    const char* name;
    std::string text;
    const char* reason;
};

TEST_F(SheetImportTest, ADamagedSheetLeavesEveryTableAsItWas) {
    const std::map<std::string, std::string> english{{"Old.Key", "old"}};
    const std::map<std::string, std::string> german{{"Old.Key", "alt"}};
    for (const DamagedSheet& sheet : {
             // A lone CR does not end a row, so the whole text counts as one header row with
             // nothing after it.
             DamagedSheet{"CrOnlyLineEnds", "Key,EN,DE\rButton.OK,OK,Okay\rA,a,b\r", "no rows of texts"},
             DamagedSheet{"CrAmongLfLineEnds", "Key,EN,DE\nButton.OK,OK,Okay\rA,a,b\n", "more cells than the header"},
             DamagedSheet{"CrInTheHeader", "Key,EN,DE\rX\nButton.OK,OK,Okay\n", "column 3 is no language code"},
             DamagedSheet{"UnclosedQuote", "Key,EN,DE\nButton.OK,\"OK,Okay\nA,a,b\n", "row 2 is never closed"},
             DamagedSheet{"HeaderOnly", "Key,EN,DE\n", "no rows of texts"},
             DamagedSheet{"NoLanguageTable", "Key,XX\nA,a\n", "no column names a language table"},
         }) {
        WriteSheet(sheet.text);
        // A capture made inside the loop keeps the message of one sheet from satisfying the check
        // of another.
        testing_support::LogCapture log;

        EXPECT_FALSE(Manager::Instance().ReadCSV()) << sheet.name;

        EXPECT_TRUE(log.Contains(sheet.reason)) << sheet.name;
        EXPECT_EQ(SavedRows("EN"), english) << sheet.name;
        EXPECT_EQ(SavedRows("DE"), german) << sheet.name;
        EXPECT_EQ(Manager::Get("Old.Key"), "old") << sheet.name;
        EXPECT_EQ(Manager::Languages(), std::vector<std::string>{"EN"}) << sheet.name;
    }
}

// Failing on the second file is the hard case: the first table has already got past its open step,
// so the import must still keep or restore the old content of both.
TEST_F(SheetImportTest, ATableThatCannotBeWrittenLeavesEveryTableAsItWas) {
    WriteSheet("Key,EN,DE\nButton.OK,OK,Okay\n");
    // The second table's file cannot be written, as in a folder made read-only after the first.
    int writes = 0;
    // The hook returns an errno, or 0 to let the step go on. The && counts Open steps alone: the
    // first gives 1 and passes, the second gives 2 and fails with EACCES, later ones pass again.
    const auto previous = engine::AtomicFile::SetFaultHook(
        [&writes](engine::WriteStep step) { return step == engine::WriteStep::Open && ++writes == 2 ? EACCES : 0; });
    testing_support::LogCapture log;

    const bool imported = Manager::Instance().ReadCSV();
    // The hook refers to the local counter, so it has to be replaced before this test returns.
    engine::AtomicFile::SetFaultHook(previous);

    EXPECT_FALSE(imported);
    EXPECT_TRUE(log.Contains("every table stays as it was"));
    EXPECT_EQ(SavedRows("EN"), (std::map<std::string, std::string>{{"Old.Key", "old"}}));
    EXPECT_EQ(SavedRows("DE"), (std::map<std::string, std::string>{{"Old.Key", "alt"}}));
    EXPECT_EQ(Manager::Get("Old.Key"), "old");
    EXPECT_EQ(Manager::Get("Button.OK"), "Button.OK");
    for (const auto& entry : std::filesystem::directory_iterator(content.Path())) {
        EXPECT_NE(entry.path().extension(), ".import") << entry.path() << " was left behind";
    }
}

class SheetDownloadTest : public SheetImportTest {
protected:
    void SetUp() override {
        SheetImportTest::SetUp();
        WriteAsset("LocalizationUpdate",
                   {{"exportUrl", "https://sheets.example/export?format=csv"}, {"maximumBytes", 4096}});
    }
    // The scripted transport captures this fixture, so it is cleared before the fixture goes away.
    void TearDown() override {
        engine::Http::SetTransport({});
        SheetImportTest::TearDown();
    }
    // Installs a transport that records each request and gives the same answer every time. Calling
    // it again replaces the answer but keeps the requests recorded so far.
    void Answer(long status, std::string body, engine::HttpTransportError error = engine::HttpTransportError::None) {
        engine::Http::SetTransport([this, status, body, error](const engine::HttpRequest& request, const auto*) {
            sent.push_back(request);
            engine::HttpResponse response;
            response.statusCode = status;
            response.body = engine::ToBytes(body);
            response.error = error;
            return response;
        });
    }
    // The download is asynchronous, so frames are run until it completes and its result can be
    // read.
    LocalizationUpdate::Outcome Download() {
        engine::Task<LocalizationUpdate::Outcome> download = LocalizationUpdate::Download();
        EXPECT_TRUE(RunUntilDone([&] { return download.IsCompleted(); }));
        return download.Result();
    }
    std::vector<engine::HttpRequest> sent;
};

TEST_F(SheetDownloadTest, SavesTheSheetFetchedOverHttpsWithinTheCap) {
    Answer(200, "Key,EN\nButton.OK,OK\n");

    EXPECT_EQ(Download(), LocalizationUpdate::Outcome::Saved);

    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].url, "https://sheets.example/export?format=csv");
    EXPECT_TRUE(sent[0].httpsOnly);
    // The cap comes from maximumBytes in the asset written by SetUp.
    EXPECT_EQ(sent[0].maxBodyBytes, 4096u);
    EXPECT_EQ(TextOf(LocalizationUpdate::path()), "Key,EN\nButton.OK,OK\n");
}

TEST_F(SheetDownloadTest, AFailedOrEmptyDownloadKeepsTheEarlierFile) {
    WriteSheet("earlier");
    testing_support::LogCapture log;

    Answer(404, "not found");
    EXPECT_EQ(Download(), LocalizationUpdate::Outcome::Failed);
    // The status is 200 here, so the transport error alone must be enough to fail the download.
    Answer(200, "", engine::HttpTransportError::TooLarge);
    EXPECT_EQ(Download(), LocalizationUpdate::Outcome::Failed);
    Answer(200, "");
    EXPECT_EQ(Download(), LocalizationUpdate::Outcome::Failed);

    EXPECT_TRUE(log.Contains("Dosya indirilemedi, hata : "));
    EXPECT_TRUE(log.Contains("Dosya bos"));
    EXPECT_EQ(TextOf(LocalizationUpdate::path()), "earlier");
}

TEST_F(SheetDownloadTest, APlainHttpAddressIsNeverAsked) {
    // The address differs from the one in SetUp by its scheme. The empty request list below shows
    // that it is refused before the transport is called.
    WriteAsset("LocalizationUpdate", {{"exportUrl", "http://sheets.example/export?format=csv"}});
    Answer(200, "Key,EN\n");

    EXPECT_EQ(Download(), LocalizationUpdate::Outcome::Failed);
    EXPECT_TRUE(sent.empty());
}

TEST_F(SheetDownloadTest, ASlowDownloadIsCancelledAfterFourSecondsAndNothingIsImported) {
    // This earlier sheet would import without trouble, so the missing Button.OK at the end proves
    // that a cancelled download does not fall back to it.
    WriteSheet("Key,EN\nButton.OK,Earlier\n");
    testing_support::HeldTransport transport;

    engine::Task<bool> import = Manager::ImportFromSheet();
    RunFrames(1); // the download starts on the next frame
    ASSERT_TRUE(transport.WaitForRequests(1));
    // The two steps bracket the limit: 3.9 seconds is still inside it, and 0.2 more makes 4.1.
    RunSeconds(3.9f);
    EXPECT_FALSE(transport.Cancelled());
    RunSeconds(0.2f);
    EXPECT_TRUE(transport.Cancelled());
    ASSERT_TRUE(RunUntilDone([&] { return import.IsCompleted(); }));

    EXPECT_FALSE(import.Result());
    EXPECT_EQ(Manager::Get("Button.OK"), "Button.OK");
}

TEST_F(SheetDownloadTest, TheImportReadsTheDownloadedSheet) {
    Answer(200, "Key,EN\nButton.OK,Fetched\n");

    engine::Task<bool> import = Manager::ImportFromSheet();
    ASSERT_TRUE(RunUntilDone([&] { return import.IsCompleted(); }));

    EXPECT_TRUE(import.Result());
    EXPECT_EQ(Manager::Get("Button.OK"), "Fetched");
}

} // namespace
