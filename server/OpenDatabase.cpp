#include "server/OpenDatabase.h"

#include "server/SqliteDatabase.h"

#include <stdexcept>

namespace backend {

std::unique_ptr<SqlDatabase> OpenDatabase(const std::optional<std::string>& url, const std::filesystem::path& state) {
    if (url && !url->empty()) {
        throw std::runtime_error("this build of trelune-backend knows only SQLite: leave out --db");
    }
    std::filesystem::create_directories(state);
    return std::make_unique<SqliteDatabase>(state / "backend.db");
}

} // namespace backend
