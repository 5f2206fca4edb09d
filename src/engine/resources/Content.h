#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The game's data folder (content/): $TRELUNE_CONTENT_DIR, else the folder the build was made from.
class Content {
public:
    static std::filesystem::path Root();
    static void SetRoot(std::filesystem::path root);
    // The path of "<name>.json" anywhere below the root (the first in sorted order), if any.
    static std::optional<std::filesystem::path> FindAsset(std::string_view name);
    // The same for "<name>.txt".
    static std::optional<std::filesystem::path> FindText(std::string_view name);
    static std::optional<std::string> ReadText(const std::filesystem::path& path);
    // Forgets the name index, e.g. after a test wrote new files.
    static void Rescan();

private:
    static std::optional<std::filesystem::path> Find(std::string_view name, std::string_view extension);
};

} // namespace engine
