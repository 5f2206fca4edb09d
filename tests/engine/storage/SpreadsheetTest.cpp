/*
 * Feeds CSV text to the spreadsheet parser and compares the resulting cells with expected rows. A
 * helper turns a sheet back into plain vectors, so a table of cases can cover quoting, line ends,
 * short rows and the byte order mark with one comparison. The remaining tests look at the column
 * count, missing cells and reading from a data folder.
 */
#include "engine/storage/Spreadsheet.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

using engine::Spreadsheet;

namespace {

using Rows = std::vector<std::vector<std::string>>;

Rows RowsOf(const Spreadsheet& sheet) {
    Rows rows;
    for (std::size_t row = 0; row < sheet.RowCount(); ++row) {
        rows.emplace_back();
        // The row ends at the first column without a cell. An empty cell is still a cell, so the
        // line ",\n" gives two empty strings, while a short row gives fewer entries than the
        // header.
        for (std::size_t column = 0; sheet.Cell(row, column); ++column) {
            rows.back().push_back(*sheet.Cell(row, column));
        }
    }
    return rows;
}

struct CsvCase {
    const char* name;
    std::string text;
    Rows rows;
};

class SpreadsheetParse : public testing::TestWithParam<CsvCase> {};

TEST_P(SpreadsheetParse, ReadsCellsAndRows) {
    EXPECT_EQ(RowsOf(Spreadsheet::Parse(GetParam().text)), GetParam().rows);
}

// Inside quotes a doubled quote stands for one, so "say ""hi""" reads as say "hi". A carriage
// return is dropped as part of a row end when a line feed follows outside quotes; alone or inside
// quotes it stays in the cell.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpreadsheetParse,
    testing::Values(
        CsvCase{"Plain", "key,EN,DE\na,b,c\n", {{"key", "EN", "DE"}, {"a", "b", "c"}}},
        CsvCase{"NoFinalLineFeed", "k,v\na,b", {{"k", "v"}, {"a", "b"}}},
        CsvCase{"QuotedCommaAndLineFeed", "k,v\na,\"one, two\nthree\"\n", {{"k", "v"}, {"a", "one, two\nthree"}}},
        CsvCase{"DoubledQuote", "a,\"say \"\"hi\"\"\"\n", {{"a", "say \"hi\""}}},
        CsvCase{"CarriageReturnInsideACellIsKept", "a,b\rc\n\"d\re\",f\n", {{"a", "b\rc"}, {"d\re", "f"}}},
        CsvCase{"CrLfRowEndsEndTheRow", "k,v\r\na,b\r\nc,\"x\r\ny\"\r\n", {{"k", "v"}, {"a", "b"}, {"c", "x\r\ny"}}},
        CsvCase{"EmptyCells", "a,,\n,\n", {{"a", "", ""}, {"", ""}}},
        CsvCase{"EmptyQuotedCell", "\"\",b\n", {{"", "b"}}},
        CsvCase{"ShortRow", "k,EN,DE\na,b\n", {{"k", "EN", "DE"}, {"a", "b"}}},
        CsvCase{"ByteOrderMarkIsNoText", "\xEF\xBB\xBFkey,EN\n", {{"key", "EN"}}},
        CsvCase{"Utf8Kept", "k,\"Türkçe, Español\"\n", {{"k", "Türkçe, Español"}}}, CsvCase{"Empty", "", {}}),
    [](const testing::TestParamInfo<CsvCase>& info) { return info.param.name; });

TEST(Spreadsheet, ColumnsAreTheHeadersCells) {
    EXPECT_EQ(Spreadsheet::Parse("key,EN,DE\na\n").ColumnCount(), 3u);
    EXPECT_EQ(Spreadsheet::Parse("").ColumnCount(), 0u);
    // The header has two columns but row 1 has one cell, so the second is missing rather than
    // empty.
    EXPECT_FALSE(Spreadsheet::Parse("k,v\na\n").Cell(1, 1));
}

TEST(Spreadsheet, ReadsAFileOfTheDataFolderByPlainNameOnly) {
    testing_support::TempFolder folder;
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is read.
    std::ofstream(folder.Path() / "Localization.csv") << "key,EN\nButton.OK,OK\n";
    const engine::DataFolder data(folder.Path());

    const auto sheet = Spreadsheet::ReadFile(data, "Localization.csv");
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->Cell(1, 1), "OK");
    EXPECT_FALSE(Spreadsheet::ReadFile(data, "Missing.csv"));
    EXPECT_FALSE(Spreadsheet::ReadFile(data, "../Localization.csv"));
}

} // namespace
