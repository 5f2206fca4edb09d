#pragma once

#include <string>

namespace engine {

// The system clipboard's text. Headless it lives in memory for the run.
class Clipboard {
public:
    static void SetText(std::string text);
    static std::string GetText();
};

} // namespace engine
