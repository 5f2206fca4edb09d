#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The folder that holds the player's files (saves, preferences). Callers name files by plain names only, so a name
// that came from outside can never reach a file elsewhere.
class DataFolder {
public:
    explicit DataFolder(std::filesystem::path root);

    // $TRELUNE_DATA_DIR, else $XDG_DATA_HOME/trelune, else ~/.local/share/trelune; resolved once per run.
    static const DataFolder& Shared();
    // The same lookup, from the current environment.
    static std::filesystem::path FromEnvironment();

    // The folder, created (private to the user) when missing.
    const std::filesystem::path& Path() const;
    // The full path of a file in the folder; empty when FileNameError refuses the name.
    std::optional<std::filesystem::path> PathOf(std::string_view fileName) const;

    // Empty when `fileName` is a plain file name; otherwise why it is refused.
    static std::string FileNameError(std::string_view fileName);

private:
    std::filesystem::path root;
};

} // namespace engine
