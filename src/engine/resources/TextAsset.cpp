/*
 * Finds a text by name and checks its size on disk before reading it, so a file over the limit is
 * refused without being loaded.
 */
#include "engine/resources/TextAsset.h"

#include "engine/core/Log.h"
#include "engine/resources/Content.h"

#include <filesystem>
#include <system_error>

namespace engine {

std::optional<std::string> TextAsset::Load(std::string_view name) {
    const std::optional<std::filesystem::path> path = Content::FindText(name);
    if (!path) {
        // An unknown name is not logged, unlike the failures below.
        return std::nullopt;
    }
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(*path, error);
    // A file of exactly 65536 bytes still passes.
    if (error || size > MaxBytes) {
        Log::Error("The text {} is {}; it is not shown", path->string(),
                   error ? "unreadable: " + error.message() : "larger than " + std::to_string(MaxBytes) + " bytes");
        return std::nullopt;
    }
    std::optional<std::string> text = Content::ReadText(*path);
    if (!text) {
        Log::Error("The text {} could not be read", path->string());
    }
    return text;
}

} // namespace engine
