#pragma once

#include <string>

namespace engine {

// The system's clipboard, as a window back end reaches it.
class IClipboardBackend {
public:
    virtual ~IClipboardBackend() = default;
    virtual void SetText(const std::string& text) = 0;
    // Empty when the clipboard holds no text.
    virtual std::string GetText() = 0;
};

} // namespace engine
