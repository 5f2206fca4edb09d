#include "engine/device/Clipboard.h"

#include <utility>

namespace engine {

namespace {
std::string clipboardText;
}

void Clipboard::SetText(std::string text) {
    clipboardText = std::move(text);
}

std::string Clipboard::GetText() {
    return clipboardText;
}

} // namespace engine
