#pragma once

#include "server/SqlDatabase.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace backend {

// The database a `--db` option names: a "postgres://" or "postgresql://" address (its password from libpq's
// password file, never the address), or by default the SQLite file "backend.db" in the state folder.
std::unique_ptr<SqlDatabase> OpenDatabase(const std::optional<std::string>& url, const std::filesystem::path& state);

} // namespace backend
