/*
 * Converts colours to and from hex text, going through Color32 for the 8-bit channels.
 */
#include "engine/math/Color.h"

#include "engine/math/Color32.h"

#include <array>
#include <cstdint>
#include <cstdio>

namespace engine {

namespace {

std::optional<std::uint8_t> HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return static_cast<std::uint8_t>(c - '0');
    }
    if (c >= 'a' && c <= 'f') {
        return static_cast<std::uint8_t>(c - 'a' + 10);
    }
    if (c >= 'A' && c <= 'F') {
        return static_cast<std::uint8_t>(c - 'A' + 10);
    }
    return std::nullopt;
}

} // namespace

std::optional<Color> Color::FromHex(std::string_view text) {
    if (!text.empty() && text.front() == '#') {
        text.remove_prefix(1);
    }
    // Counted after one optional '#': RRGGBB or RRGGBBAA, so the short form "#FFF" is refused.
    if (text.size() != 6 && text.size() != 8) {
        return std::nullopt;
    }
    // Alpha stays 255, opaque, when only six digits are given.
    std::array<std::uint8_t, 4> channels{0, 0, 0, 255};
    for (std::size_t i = 0; i < text.size(); i += 2) {
        auto high = HexDigit(text[i]);
        auto low = HexDigit(text[i + 1]);
        if (!high || !low) {
            return std::nullopt;
        }
        // Two digits make one channel: "AF" is 10 * 16 + 15 = 175.
        channels[i / 2] = static_cast<std::uint8_t>(*high * 16 + *low);
    }
    return Color32(channels[0], channels[1], channels[2], channels[3]);
}

std::string Color::ToHex() const {
    Color32 c(*this);
    // Eight digits and the terminator; alpha is written even when opaque, and no '#'.
    char text[9];
    std::snprintf(text, sizeof text, "%02X%02X%02X%02X", c.r, c.g, c.b, c.a);
    return text;
}

} // namespace engine
