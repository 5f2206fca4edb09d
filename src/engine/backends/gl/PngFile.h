#pragma once

#include "engine/math/Color32.h"

#include <filesystem>
#include <string>
#include <vector>

namespace engine::gl {

// Writes pixels (rows from the bottom, as GL reads them) as a PNG file, atomically; false with the reason when the
// file could not be written.
bool WritePng(const std::filesystem::path& file, int width, int height, const std::vector<Color32>& pixels,
              std::string& error);

} // namespace engine::gl
