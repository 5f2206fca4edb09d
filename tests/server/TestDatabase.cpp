#include "TestDatabase.h"

#include "LocalPostgres.h"
#include "server/PostgresDatabase.h"
#include "server/SqliteDatabase.h"

#include <cstdlib>
#include <string_view>

namespace server_tests {

bool TestDatabase::Postgres() {
    const char* kind = std::getenv("TRELUNE_TEST_DATABASE");
    return kind != nullptr && std::string_view(kind) == "postgres";
}

std::optional<std::string> TestDatabase::Unavailable() {
    if (!Postgres()) {
        return std::nullopt;
    }
    std::string why;
    if (LocalPostgres::Get(why) == nullptr) {
        return "no PostgreSQL could start, so this test does not run on it: " + why;
    }
    return std::nullopt;
}

std::unique_ptr<backend::SqlDatabase> TestDatabase::Open(const std::filesystem::path& folder, bool keep) {
    if (!Postgres()) {
        return std::make_unique<backend::SqliteDatabase>(folder / "backend.db");
    }
    std::string why;
    const LocalPostgres* server = LocalPostgres::Get(why);
    if (!keep) {
        server->Clear();
    }
    return std::make_unique<backend::PostgresDatabase>(server->Url());
}

std::filesystem::path TestDatabase::Migrations(const std::string& dialect) {
    return std::filesystem::path(TRELUNE_SERVER_DIR) / "migrations" / dialect;
}

} // namespace server_tests
