#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A text of the game's data folder: "<name>.txt" anywhere below content/, found as the JSON assets are, read as
// UTF-8 and at most MaxBytes long (a longer one is refused, never cut).
class TextAsset {
public:
    static constexpr std::size_t MaxBytes = 64 * 1024;

    // The text, or none (with a logged reason for a file too large or unreadable).
    static std::optional<std::string> Load(std::string_view name);
};

} // namespace engine
