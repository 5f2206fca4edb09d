#pragma once

#include "GameWindow.h"

#include "engine/resources/Image.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace app_test {

// Opens the window on the virtual display, draws the game frames through the game's cameras, closes it and reads
// the last frame back from a file in the folder; null when any of it failed.
inline std::unique_ptr<engine::Image> WindowShot(const std::filesystem::path& folder, int frames) {
    std::string error;
    std::unique_ptr<GameWindow> window = GameWindow::Open({false, true}, error);
    EXPECT_NE(window, nullptr) << error;
    if (!window) {
        return nullptr;
    }
    const std::string file = (folder / "frame.png").string();
    EXPECT_TRUE(window->Run({frames, file}, error)) << error;
    window.reset();
    std::unique_ptr<engine::Image> image = engine::Image::Load(file, error);
    EXPECT_NE(image, nullptr) << error;
    return image;
}

} // namespace app_test
