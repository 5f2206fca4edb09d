/*
 * Chooses between PostgreSQL and SQLite by the address alone; an empty address counts as none, and
 * one with another scheme is refused before any connection is tried.
 */
#include "server/OpenDatabase.h"

#include "server/PostgresDatabase.h"
#include "server/SqliteDatabase.h"

#include <stdexcept>

namespace backend {

std::unique_ptr<SqlDatabase> OpenDatabase(const std::optional<std::string>& url, const std::filesystem::path& state) {
    if (url && !url->empty()) {
        if (!url->starts_with("postgres://") && !url->starts_with("postgresql://")) {
            throw std::runtime_error("--db takes a postgres:// address; leave it out for SQLite");
        }
        return std::make_unique<PostgresDatabase>(*url);
    }
    // SQLite creates a missing file but not its missing folder.
    std::filesystem::create_directories(state);
    return std::make_unique<SqliteDatabase>(state / "backend.db");
}

} // namespace backend
