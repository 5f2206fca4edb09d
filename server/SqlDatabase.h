#pragma once

#include "engine/crypto/Bytes.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace backend {

// A value bound to a statement or read from a row. No value ever becomes part of a statement's text.
using SqlValue = std::variant<std::monostate, std::int64_t, std::string, engine::Bytes>;
using SqlRow = std::vector<SqlValue>;
using SqlValues = std::vector<SqlValue>;

class SqlError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One connection to the backend's database. Statements are written with "?" for every value and run the same on
// each dialect; the values travel bound, never in the text. Not thread-safe: the store serialises its use.
class SqlDatabase {
public:
    virtual ~SqlDatabase() = default;

    // "sqlite" or "postgres": the folder of its migrations.
    virtual std::string Dialect() const = 0;
    // Runs one statement; the rows it answers (none for a statement without a result).
    virtual std::vector<SqlRow> Query(std::string_view sql, const SqlValues& values) = 0;
    // Runs one statement; how many rows it changed.
    virtual std::int64_t Execute(std::string_view sql, const SqlValues& values) = 0;
    // Runs several statements that take no values (a migration's text).
    virtual void ExecuteScript(std::string_view sql) = 0;
    // A transaction that writes: taken before the first read, so what it read still holds when it commits.
    virtual void Begin() = 0;
    virtual void Commit() = 0;
    virtual void Rollback() = 0;
};

std::int64_t AsInt(const SqlValue& value);
std::string AsText(const SqlValue& value);
engine::Bytes AsBytes(const SqlValue& value);

} // namespace backend
