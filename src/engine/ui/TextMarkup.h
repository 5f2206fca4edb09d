#pragma once

#include "engine/math/Color.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// How one character of a label is drawn, as its markup says.
struct TextStyle {
    Color color = Color::White();
    bool hasColor = false;
    bool ignoreTint = false; // [c]: the label's own colour is not multiplied in
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    int script = 0; // 1 superscript, -1 subscript
    int link = -1;  // index into MarkedText::links

    friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

// A label's text decoded from UTF-8, with the style of each character. The markup: [RRGGBB] or [RRGGBBAA] starts a
// colour and [-] returns to the one before; [c]...[/c] draws without the label's tint; [b], [i], [u], [s], [sup],
// [sub] and [url=target] each end with the same name after a slash. A tag left open lasts to the end; anything else in
// brackets is text. Literal text (from the network or a player) is never read for markup.
struct MarkedText {
    std::u32string characters;
    std::vector<TextStyle> styles; // one per character
    std::vector<std::string> links;

    static MarkedText Parse(std::string_view utf8, bool markup);
    // The text without its markup.
    static std::string StripMarkup(std::string_view utf8);
};

// UTF-8 to code points; a broken sequence reads as U+FFFD.
std::u32string DecodeUtf8(std::string_view utf8);
std::string EncodeUtf8(std::u32string_view text);

} // namespace engine
