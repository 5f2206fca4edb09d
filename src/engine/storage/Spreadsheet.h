#pragma once

#include "engine/storage/DataFolder.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A table read from comma-separated text (UTF-8). Rows end with a line feed; a cell in double quotes may hold
// commas and line feeds, and a doubled double quote inside it stands for one. A carriage return inside a cell is
// kept, but one that ends a row (files with CR LF line ends, as spreadsheet programs write them) is not part of
// the row's last cell. Rows may have fewer cells than others.
class Spreadsheet {
public:
    static Spreadsheet Parse(std::string_view text);
    // The file of that plain name in the data folder; empty when it cannot be read.
    static std::optional<Spreadsheet> ReadFile(const DataFolder& folder, std::string_view fileName);

    std::size_t RowCount() const { return rows.size(); }
    // The number of cells of the first row (the header); 0 for an empty sheet.
    std::size_t ColumnCount() const { return rows.empty() ? 0 : rows.front().size(); }
    // The cell's text, or none when the row is shorter or missing.
    std::optional<std::string> Cell(std::size_t row, std::size_t column) const;
    // Why the text is no whole table (a quote never closed, which swallowed the rest of the text into a cell);
    // empty when it is.
    const std::string& Error() const { return error; }

private:
    std::vector<std::vector<std::string>> rows;
    std::string error;
};

} // namespace engine
