#pragma once

#include <filesystem>
#include <string>

namespace backend {

// Files only their owner may read: settings with a passphrase, private keys.
class PrivateFile {
public:
    // The file's text; throws std::runtime_error when it is missing, unreadable, or readable by group or others.
    static std::string Read(const std::filesystem::path& file);
    // Creates or replaces the file with mode 0600 through a temporary file and a rename; throws on failure.
    static void Write(const std::filesystem::path& file, const std::string& text);
};

} // namespace backend
