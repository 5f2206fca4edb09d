#include "engine/storage/Spreadsheet.h"

#include "engine/storage/AtomicFile.h"

namespace engine {

namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

// Reads cells and rows in one pass; a quote opens quoted text only at the start of a cell.
class CsvParser {
public:
    explicit CsvParser(std::string_view text) : text(text) {}

    std::vector<std::vector<std::string>> Rows() {
        if (text.starts_with(ByteOrderMark)) {
            position = ByteOrderMark.size();
        }
        while (position < text.size()) {
            ReadCell();
        }
        // A comma before the end promises one more cell, even an empty one.
        if (!row.empty() || cellStarted) {
            EndRow();
        }
        return std::move(rows);
    }
    // Why the text is no whole table; empty when it is.
    std::string Error() const {
        return inQuotes ? "the quote opened in row " + std::to_string(quoteRow) + " is never closed" : std::string();
    }

private:
    void ReadCell() {
        const char c = text[position++];
        if (inQuotes) {
            if (c != '"') {
                cell += c;
            } else if (position < text.size() && text[position] == '"') {
                cell += '"';
                ++position;
            } else {
                inQuotes = false;
            }
            return;
        }
        if (c == '"' && cell.empty() && !cellStarted) {
            inQuotes = cellStarted = true;
            quoteRow = rows.size() + 1;
        } else if (c == ',') {
            EndCell();
        } else if (c == '\n') {
            EndRow();
        } else if (c == '\r' && EndsRow(position)) {
            // the CR of a CR LF row end (or of the file's last line) is no part of the cell
        } else {
            cell += c;
            cellStarted = true;
        }
    }

    bool EndsRow(std::size_t next) const { return next == text.size() || text[next] == '\n'; }

    void EndCell() {
        row.push_back(std::move(cell));
        cell.clear();
        cellStarted = false;
    }

    void EndRow() {
        EndCell();
        rows.push_back(std::move(row));
        row.clear();
    }

    std::string_view text;
    std::size_t position = 0;
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> row;
    std::string cell;
    bool inQuotes = false;
    bool cellStarted = false;
    std::size_t quoteRow = 0;
};

} // namespace

Spreadsheet Spreadsheet::Parse(std::string_view text) {
    Spreadsheet sheet;
    CsvParser parser(text);
    sheet.rows = parser.Rows();
    sheet.error = parser.Error();
    return sheet;
}

std::optional<Spreadsheet> Spreadsheet::ReadFile(const DataFolder& folder, std::string_view fileName) {
    const auto path = folder.PathOf(fileName);
    if (!path) {
        return std::nullopt;
    }
    const auto bytes = AtomicFile::Read(*path);
    if (!bytes) {
        return std::nullopt;
    }
    return Parse(ToString(*bytes));
}

std::optional<std::string> Spreadsheet::Cell(std::size_t row, std::size_t column) const {
    if (row >= rows.size() || column >= rows[row].size()) {
        return std::nullopt;
    }
    return rows[row][column];
}

} // namespace engine
