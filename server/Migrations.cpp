/*
 * Brings a database up to the newest schema by running numbered SQL scripts in ascending order.
 * The schema_version table records each script that ran, and its highest number is the database's
 * version. Apply collects the scripts, compares versions and runs what is missing, one transaction
 * per script.
 */
#include "server/Migrations.h"

#include <charconv>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace backend {

namespace {

// The scripts by their number; a file whose name does not start with one is no migration.
std::map<int, std::filesystem::path> Scripts(const std::filesystem::path& folder) {
    std::map<int, std::filesystem::path> scripts;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        int number = 0;
        const auto [end, result] = std::from_chars(name.data(), name.data() + name.size(), number);
        // Accepts names such as "012_users.sql", read as 12. Reading *end is valid even when the
        // whole name is digits, because a string's data ends with a null character.
        if (result != std::errc{} || number <= 0 || *end != '_' || entry.path().extension() != ".sql") {
            continue;
        }
        // "12_a.sql" and "012_b.sql" are the same number; running just one of them would go
        // unnoticed, so this throws.
        if (!scripts.emplace(number, entry.path()).second) {
            throw SqlError("two migrations have the number " + std::to_string(number) + " in " + folder.string());
        }
    }
    // A folder that cannot be opened gives an empty loop; without this check it would look like
    // one with no migrations.
    if (error) {
        throw SqlError("cannot read the migrations in " + folder.string() + ": " + error.message());
    }
    return scripts;
}

std::string ReadScript(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in) {
        throw SqlError("cannot read the migration " + file.string());
    }
    return text.str();
}

} // namespace

int Migrations::CurrentVersion(SqlDatabase& db) {
    db.ExecuteScript("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
    const auto rows = db.Query("SELECT MAX(version) FROM schema_version", {});
    return rows.empty() ? 0 : static_cast<int>(AsInt(rows.front().front()));
}

int Migrations::Apply(SqlDatabase& db, const std::filesystem::path& folder) {
    const auto scripts = Scripts(folder);
    const int newest = scripts.empty() ? 0 : scripts.rbegin()->first;
    int version = CurrentVersion(db);
    if (version > newest) {
        throw SqlError("the database is at schema version " + std::to_string(version) + ", newer than this program's " +
                       std::to_string(newest) + ": use a newer trelune-backend");
    }
    for (const auto& [number, file] : scripts) {
        // At version 3 with scripts 1 to 5, only 4 and 5 run. A script added later with a number
        // at or below the version is skipped, so new ones need a higher number.
        if (number <= version) {
            continue;
        }
        const std::string script = ReadScript(file);
        db.Begin();
        try {
            db.ExecuteScript(script);
            // Committed together with the script's changes, so the version never claims a script
            // that failed. Scripts before it stay committed, and the next run goes on from there.
            db.Execute("INSERT INTO schema_version (version) VALUES (?)", {std::int64_t{number}});
            db.Commit();
        } catch (...) {
            db.Rollback();
            throw;
        }
        version = number;
    }
    return version;
}

} // namespace backend
