/*
 * Chooses the directory for the player's files, creates it on demand and turns plain names into
 * paths inside it. The environment is consulted in a fixed order of preference, and the shared
 * instance freezes that choice on first use. A path request checks the name first and touches the
 * disk only once the name has passed.
 */
#include "engine/storage/DataFolder.h"

#include "engine/core/Log.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

namespace engine {

namespace {

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::filesystem::path HomeFolder() {
    std::string home = Environment("HOME");
    if (!home.empty()) {
        return home;
    }
    // getpwuid answers a pointer into storage that later calls may reuse, so the directory is
    // copied into the returned path at once.
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) {
        return entry->pw_dir;
    }
    return ".";
}

// The name as text fit for a message: control bytes are shown as \xNN.
std::string Printable(std::string_view name) {
    std::string text;
    for (unsigned char c : name) {
        // A newline becomes \x0a, while bytes from 0x80 up pass through, so UTF-8 names stay
        // readable. The loop variable must be unsigned: as negative chars those bytes would count
        // as below 0x20.
        text += c < 0x20 || c == 0x7f ? fmt::format("\\x{:02x}", c) : std::string(1, static_cast<char>(c));
    }
    return text;
}

} // namespace

DataFolder::DataFolder(std::filesystem::path root) : root(std::move(root)) {}

const DataFolder& DataFolder::Shared() {
    static const DataFolder shared(FromEnvironment());
    return shared;
}

std::filesystem::path DataFolder::FromEnvironment() {
    std::string overridden = Environment("TRELUNE_DATA_DIR");
    if (!overridden.empty()) {
        return overridden;
    }
    // The XDG rules ignore a relative XDG_DATA_HOME.
    std::filesystem::path xdg = Environment("XDG_DATA_HOME");
    if (xdg.is_absolute()) {
        return xdg / "trelune";
    }
    return HomeFolder() / ".local" / "share" / "trelune";
}

const std::filesystem::path& DataFolder::Path() const {
    // Checked on every use, so a folder removed while the game runs comes back before the next write.
    std::error_code error;
    // create_directories answers true only when it made the folder, so an existing folder keeps
    // the permissions its owner gave it.
    if (std::filesystem::create_directories(root, error)) {
        std::filesystem::permissions(root, std::filesystem::perms::owner_all, error);
    }
    if (error) {
        Log::Error("Could not create the data folder {}: {}", root.string(), error.message());
    }
    // The path is returned even after a failure, so callers learn of it when their own file access
    // fails.
    return root;
}

std::optional<std::filesystem::path> DataFolder::PathOf(std::string_view fileName) const {
    std::string error = FileNameError(fileName);
    if (!error.empty()) {
        Log::Error("{}", error);
        return std::nullopt;
    }
    return Path() / std::filesystem::path(fileName);
}

std::string DataFolder::FileNameError(std::string_view fileName) {
    if (fileName.empty() || fileName == ".") {
        return "Invalid file name \"" + Printable(fileName) + "\": a file name is required";
    }
    // The explicit length 3 keeps the NUL in the set; a NUL would otherwise cut the name short in
    // C calls. The ".." test matches anywhere, so "a..b" is refused too.
    if (fileName.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos ||
        fileName.find("..") != std::string_view::npos) {
        return "Invalid file name \"" + Printable(fileName) + "\": only a plain name inside the data folder is allowed";
    }
    return {};
}

} // namespace engine
