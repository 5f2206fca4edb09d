/*
 * Declares the SQLite form of SqlDatabase, which owns its connection handle from construction to
 * destruction.
 */
#pragma once

#include "server/SqlDatabase.h"

#include <filesystem>

// Declared here so that users of this header need not include sqlite3.h.
struct sqlite3;
struct sqlite3_stmt;

namespace backend {

// The default database: one file, write-ahead log, every commit synced to disk.
class SqliteDatabase : public SqlDatabase {
public:
    explicit SqliteDatabase(const std::filesystem::path& file);
    ~SqliteDatabase() override;
    // A copy would close the same handle twice.
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    std::string Dialect() const override { return "sqlite"; }
    std::vector<SqlRow> Query(std::string_view sql, const SqlValues& values) override;
    std::int64_t Execute(std::string_view sql, const SqlValues& values) override;
    void ExecuteScript(std::string_view sql) override;
    void Begin() override;
    void Commit() override;
    void Rollback() override;

private:
    // The caller owns the statement returned and must finalize it.
    sqlite3_stmt* Prepare(std::string_view sql, const SqlValues& values);
    // Reads the connection's latest error, so call it before any other SQLite call.
    [[noreturn]] void Fail(std::string_view what) const;

    sqlite3* db = nullptr;
};

} // namespace backend
