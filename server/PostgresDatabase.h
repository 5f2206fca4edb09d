#pragma once

#include "server/SqlDatabase.h"

#include <string>

struct pg_conn;

namespace backend {

// PostgreSQL through libpq, for a backend beyond one machine. The address names no password: libpq takes it from
// its password file (~/.pgpass or PGPASSFILE), so it never shows on a command line.
class PostgresDatabase : public SqlDatabase {
public:
    // Throws SqlError when the address holds a password or the server cannot be reached.
    explicit PostgresDatabase(const std::string& url);
    ~PostgresDatabase() override;
    PostgresDatabase(const PostgresDatabase&) = delete;
    PostgresDatabase& operator=(const PostgresDatabase&) = delete;

    std::string Dialect() const override { return "postgres"; }
    std::vector<SqlRow> Query(std::string_view sql, const SqlValues& values) override;
    std::int64_t Execute(std::string_view sql, const SqlValues& values) override;
    void ExecuteScript(std::string_view sql) override;
    void Begin() override;
    void Commit() override;
    void Rollback() override;

    // The statement with "?" turned into libpq's numbered "$1", "$2", ... (not inside quotes).
    static std::string NumberedPlaceholders(std::string_view sql);

private:
    pg_conn* connection = nullptr;
    std::int64_t lastChanged = 0;
};

} // namespace backend
