#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace Module::Online {

// The desktop's game-services account on the game's backend. The secret never leaves this file but to the backend.
struct DesktopAccount {
    std::string gsId;
    std::string name;
    std::string secret;
};

// The account kept in "account.json" under the user's configuration folder, outside the data folder, so a wiped data
// folder keeps the account as a phone keeps its platform account. Readable by the user alone and written
// atomically; a damaged file is kept aside, never overwritten.
class DesktopAccountFile {
public:
    static constexpr const char* FileName = "account.json";
    static constexpr const char* FolderVariable = "TRELUNE_ACCOUNT_DIR";

    // TRELUNE_ACCOUNT_DIR, else $XDG_CONFIG_HOME/trelune, else ~/.config/trelune.
    static std::filesystem::path Folder();
    static std::optional<DesktopAccount> Load();
    static bool Store(const DesktopAccount& account);
    // The user's login name, never the account's full name, so no real name leaves the machine.
    static std::string LoginName();
};

} // namespace Module::Online
