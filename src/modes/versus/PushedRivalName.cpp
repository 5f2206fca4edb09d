#include "modes/versus/PushedRivalName.h"

#include "engine/ui/TextMarkup.h"

#include <algorithm>

namespace Module::Core {

namespace {

bool IsControl(char32_t c) {
    return c < 0x20 || (c >= 0x7f && c <= 0x9f) || c == 0x2028 || c == 0x2029;
}

} // namespace

std::string PushedRivalName::Clean(std::string_view name) {
    std::u32string text = engine::DecodeUtf8(name);
    std::erase_if(text, IsControl);
    // Stripped until nothing changes: markup may be nested so that stripping one tag joins another.
    for (std::string plain = engine::EncodeUtf8(text), stripped;
         (stripped = engine::MarkedText::StripMarkup(plain)) != plain; plain = stripped) {
        text = engine::DecodeUtf8(stripped);
    }
    if (text.size() > MaxCharacters) {
        text.resize(MaxCharacters);
    }
    return engine::EncodeUtf8(text);
}

} // namespace Module::Core
