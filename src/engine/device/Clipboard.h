#pragma once

#include "engine/device/IClipboardBackend.h"

#include <memory>
#include <string>

namespace engine {

// The system clipboard's text. Headless it lives in memory for the run.
class Clipboard {
public:
    static void SetText(std::string text);
    static std::string GetText();

    // The system clipboard from now on (a window back end's); null goes back to the one in memory. Answers the
    // previous back end so a scope can restore it.
    static std::shared_ptr<IClipboardBackend> SetBackend(std::shared_ptr<IClipboardBackend> backend);
};

} // namespace engine
