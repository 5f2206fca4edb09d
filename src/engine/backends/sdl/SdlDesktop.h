#pragma once

#include "engine/device/IClipboardBackend.h"

#include <string>
#include <string_view>

namespace engine::sdl {

// The desktop's clipboard through SDL (which needs the video subsystem, so a window's).
class SdlClipboard : public IClipboardBackend {
public:
    void SetText(const std::string& text) override;
    std::string GetText() override;
};

// Hands an address to the desktop's browser or mail program; false, logged, when none took it.
bool OpenUrlOnDesktop(std::string_view url);

} // namespace engine::sdl
