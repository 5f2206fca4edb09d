#pragma once

#include "server/SqlDatabase.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace server_tests {

// The database the server tests run on: SQLite in the test's folder, or with TRELUNE_TEST_DATABASE=postgres an
// emptied database of the process's own PostgreSQL (ctest runs a share of the tests that way).
class TestDatabase {
public:
    static bool Postgres();
    // Why the tests cannot run here (PostgreSQL asked for and none could start); none when they can.
    static std::optional<std::string> Unavailable();
    // An empty database (emptied first, for PostgreSQL) or, with `keep`, the one the last call opened.
    static std::unique_ptr<backend::SqlDatabase> Open(const std::filesystem::path& folder, bool keep = false);
    // The migrations of the dialect under test.
    static std::filesystem::path Migrations(const std::string& dialect);
};

} // namespace server_tests
