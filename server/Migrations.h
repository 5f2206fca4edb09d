#pragma once

#include "server/SqlDatabase.h"

#include <filesystem>

namespace backend {

// Brings a database to the newest schema: the numbered scripts "<NNN>_<name>.sql" of the dialect's folder, each
// in its own transaction with the version it reaches. A database newer than the scripts is refused, never touched.
class Migrations {
public:
    // The version the database is at once done (0 for an empty folder and database); throws SqlError.
    static int Apply(SqlDatabase& db, const std::filesystem::path& folder);
    // The version the database is at; 0 when it has no schema yet.
    static int CurrentVersion(SqlDatabase& db);
};

} // namespace backend
