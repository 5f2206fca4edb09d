/*
 * Finds, reads and writes the JSON file that holds the desktop player's id, name and secret. Load
 * and Store both ask Folder for the place, so changing one of its environment variables makes them
 * look elsewhere. An account counts as present when it has both an id and a secret; a missing name
 * is filled in from the login name.
 */
#include "online/gameservices/DesktopAccountFile.h"

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"

#include <cstdlib>
#include <ctime>
#include <pwd.h>
#include <span>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace Module::Online {

namespace {

constexpr const char* DefaultName = "Player";

// An unset variable and an empty one both give an empty path, which tells Folder to try the next
// choice.
std::filesystem::path FromVariable(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? std::filesystem::path(value) : std::filesystem::path();
}

} // namespace

std::filesystem::path DesktopAccountFile::Folder() {
    // Taken as it is, with no "trelune" added, unlike the two choices below.
    if (auto folder = FromVariable(FolderVariable); !folder.empty()) {
        return folder;
    }
    if (auto config = FromVariable("XDG_CONFIG_HOME"); !config.empty()) {
        return config / "trelune";
    }
    return FromVariable("HOME") / ".config" / "trelune";
}

std::optional<DesktopAccount> DesktopAccountFile::Load() {
    const std::filesystem::path file = Folder() / FileName;
    // No file is the normal state before an account is made, so it is neither logged nor set
    // aside.
    if (!engine::AtomicFile::Exists(file)) {
        return std::nullopt;
    }
    const std::optional<engine::Bytes> bytes = engine::AtomicFile::Read(file);
    // A failed read, text that is not JSON and JSON that is not an object all leave the account
    // empty and end in the check below.
    const std::optional<engine::Json> json =
        bytes ? engine::ParseJson(std::string(bytes->begin(), bytes->end())) : std::nullopt;
    DesktopAccount account;
    if (json && json->is_object()) {
        account.gsId = engine::JsonValue(*json, "gs_id", std::string());
        account.name = engine::JsonValue(*json, "name", std::string());
        account.secret = engine::JsonValue(*json, "secret", std::string());
    }
    if (account.gsId.empty() || account.secret.empty()) {
        // Moved away under the current time, so that a later Store does not write over what may
        // still be recoverable.
        const auto aside = engine::AtomicFile::KeepAside(file, static_cast<std::int64_t>(std::time(nullptr)));
        engine::Log::Error("{} holds no account; it is kept aside as {}", file.string(),
                           aside ? aside->string() : std::string("(it could not be moved)"));
        return std::nullopt;
    }
    // Filled in for the caller; the file itself is not rewritten.
    if (account.name.empty()) {
        account.name = LoginName();
    }
    return account;
}

bool DesktopAccountFile::Store(const DesktopAccount& account) {
    const std::filesystem::path folder = Folder();
    std::error_code error;
    // With an error code the call reports failure instead of throwing, and a folder that already
    // exists is no error.
    std::filesystem::create_directories(folder, error);
    if (error) {
        engine::Log::Error("The account's folder {} could not be made: {}", folder.string(), error.message());
        return false;
    }
    const std::string text =
        engine::Json{{"gs_id", account.gsId}, {"name", account.name}, {"secret", account.secret}}.dump();
    // The temporary file of an atomic write is readable by the user alone, and the rename keeps that.
    const engine::WriteResult written = engine::AtomicFile::Write(
        folder / FileName, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    if (!written.Succeeded()) {
        engine::Log::Error("The game services account could not be kept: {}", written.message);
    }
    return written.Succeeded();
}

std::string DesktopAccountFile::LoginName() {
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    // getpwuid_r also returns 0 when the user has no entry, leaving found null, so both are
    // checked. The name points into buffer and is copied into the returned string before buffer is
    // destroyed.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name &&
        *found->pw_name) {
        return found->pw_name;
    }
    const char* user = std::getenv("USER");
    // The last fallback keeps the result from being empty.
    return user && *user ? std::string(user) : std::string(DefaultName);
}

} // namespace Module::Online
