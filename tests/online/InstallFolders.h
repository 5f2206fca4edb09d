#pragma once

#include "engine/storage/DataFolder.h"

#include <filesystem>

namespace online_tests {

// A second install of the game on this machine: the data folder in use moves to `other`, and what `other` held takes
// its place. No game runs meanwhile.
inline void SwapInstallFolders(const std::filesystem::path& other) {
    const std::filesystem::path folder = engine::DataFolder::Shared().Path();
    const std::filesystem::path swap = other.string() + ".swap";
    std::filesystem::create_directories(other);
    std::filesystem::rename(folder, swap);
    std::filesystem::rename(other, folder);
    std::filesystem::rename(swap, other);
}

} // namespace online_tests
