#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Finds installed font files by family name through fontconfig.
class SystemFonts {
public:
    // The file of the first family in the list that is installed (names as "Family" or "Family Style", e.g.
    // "Noto Sans Bold"); DejaVu Sans when none is; nothing when not even that is installed.
    static std::optional<std::filesystem::path> Find(const std::vector<std::string>& familyNames);
    // DejaVu Sans, the UI's default face.
    static std::optional<std::filesystem::path> Default();
};

} // namespace engine
