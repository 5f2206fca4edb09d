#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

// The benchmark's saves go to a temporary folder, never to the player's own data folder: a global of this type sets it
// before anything resolves the data folder and removes it at exit.
struct TemporaryDataFolder {
    TemporaryDataFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "trelune-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr || ::setenv("TRELUNE_DATA_DIR", pattern.c_str(), 1) != 0) {
            std::fprintf(stderr, "No temporary data folder for the benchmark\n");
            std::exit(1);
        }
        folder = pattern;
    }
    ~TemporaryDataFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    std::filesystem::path folder;
};
