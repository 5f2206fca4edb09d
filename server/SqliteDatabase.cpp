/*
 * Runs the backend's statements on one SQLite connection, set up by the constructor and closed by
 * the destructor. Query has Prepare compile the statement and bind its values, then steps through
 * the rows and converts them with Column; Execute runs the same path and asks the connection for
 * the change count. Scripts and transaction commands go through ExecuteScript. Errors are thrown
 * as SqlError with SQLite's message.
 */
#include "server/SqliteDatabase.h"

#include <sqlite3.h>

#include <memory>
#include <string>

namespace backend {

namespace {

// Finalizes on every way out, exceptions included; sqlite3_close would refuse to close a
// connection with statements still open.
struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// Goes by the type of the stored value, not the declared column type. The default covers
// floating-point values as well as null, so both read as null.
SqlValue Column(sqlite3_stmt* statement, int index) {
    switch (sqlite3_column_type(statement, index)) {
    case SQLITE_INTEGER:
        return std::int64_t{sqlite3_column_int64(statement, index)};
    case SQLITE_TEXT:
        return std::string(reinterpret_cast<const char*>(sqlite3_column_text(statement, index)),
                           static_cast<std::size_t>(sqlite3_column_bytes(statement, index)));
    case SQLITE_BLOB: {
        // For an empty blob SQLite returns a null pointer and length 0, which makes an empty
        // range.
        const auto* data = static_cast<const std::uint8_t*>(sqlite3_column_blob(statement, index));
        return engine::Bytes(data, data + sqlite3_column_bytes(statement, index));
    }
    default:
        return std::monostate{};
    }
}

} // namespace

SqliteDatabase::SqliteDatabase(const std::filesystem::path& file) {
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        // A failed open usually still leaves a handle, which carries the message and must be
        // closed; it is null only when memory ran out.
        const std::string message = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        db = nullptr;
        throw SqlError("cannot open the database " + file.string() + ": " + message);
    }
    // Waits up to 5000 ms for another connection's lock before a statement fails as busy.
    sqlite3_busy_timeout(db, 5000);
    // Foreign keys are off by default and set per connection, so this must run on each open.
    ExecuteScript("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON;");
}

SqliteDatabase::~SqliteDatabase() {
    sqlite3_close(db);
}

void SqliteDatabase::Fail(std::string_view what) const {
    throw SqlError(std::string(what) + ": " + sqlite3_errmsg(db));
}

// Returns a statement the caller must finalize; Query wraps it at once. Only the first statement
// of the text is compiled, so several belong in ExecuteScript.
sqlite3_stmt* SqliteDatabase::Prepare(std::string_view sql, const SqlValues& values) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &statement, nullptr) != SQLITE_OK) {
        Fail("cannot prepare a statement");
    }
    Statement owned(statement);
    for (std::size_t i = 0; i < values.size(); ++i) {
        // SQLite numbers parameters from 1, so values[0] binds to the first "?".
        const int index = static_cast<int>(i) + 1;
        const SqlValue& value = values[i];
        int result = SQLITE_OK;
        if (const auto* number = std::get_if<std::int64_t>(&value)) {
            result = sqlite3_bind_int64(statement, index, *number);
        } else if (const auto* text = std::get_if<std::string>(&value)) {
            // SQLITE_TRANSIENT makes SQLite copy the value, so the statement does not depend on
            // the caller's values staying alive.
            result = sqlite3_bind_text64(statement, index, text->data(), text->size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        } else if (const auto* bytes = std::get_if<engine::Bytes>(&value)) {
            result = sqlite3_bind_blob64(statement, index, bytes->data(), bytes->size(), SQLITE_TRANSIENT);
        } else {
            result = sqlite3_bind_null(statement, index);
        }
        if (result != SQLITE_OK) {
            Fail("cannot bind a value");
        }
    }
    return owned.release();
}

std::vector<SqlRow> SqliteDatabase::Query(std::string_view sql, const SqlValues& values) {
    Statement statement(Prepare(sql, values));
    std::vector<SqlRow> rows;
    const int columns = sqlite3_column_count(statement.get());
    // A statement without a result reports done on its first step and gives no rows. An error
    // midway throws, and the rows read so far are dropped.
    for (;;) {
        const int step = sqlite3_step(statement.get());
        if (step == SQLITE_DONE) {
            return rows;
        }
        if (step != SQLITE_ROW) {
            Fail("a statement failed");
        }
        SqlRow& row = rows.emplace_back();
        for (int column = 0; column < columns; ++column) {
            row.push_back(Column(statement.get(), column));
        }
    }
}

std::int64_t SqliteDatabase::Execute(std::string_view sql, const SqlValues& values) {
    Query(sql, values);
    // Counts the latest INSERT, UPDATE or DELETE; other statements leave the earlier count
    // standing, so the result has meaning only after one of these.
    return sqlite3_changes64(db);
}

// Stops at the first failing statement; those before it stay in effect unless a surrounding
// transaction is rolled back.
void SqliteDatabase::ExecuteScript(std::string_view sql) {
    const std::string text(sql);
    char* error = nullptr;
    if (sqlite3_exec(db, text.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        // SQLite allocated this text, so it is copied before being freed.
        const std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw SqlError("a script failed: " + message);
    }
}

void SqliteDatabase::Begin() {
    // IMMEDIATE takes the write lock now; a plain BEGIN would wait until the first write, after
    // reads another writer could have outdated.
    ExecuteScript("BEGIN IMMEDIATE");
}
void SqliteDatabase::Commit() {
    ExecuteScript("COMMIT");
}
void SqliteDatabase::Rollback() {
    ExecuteScript("ROLLBACK");
}

} // namespace backend
