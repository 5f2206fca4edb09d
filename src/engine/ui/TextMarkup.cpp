/*
 * Turns UTF-8 text with bracketed tags into characters that each carry a style. Parse decodes the
 * bytes, then walks the characters with one running StyleState: Apply changes that state for a tag
 * it knows, and anything else is copied out with the style in force. Link targets go into a
 * separate list that styles refer to by index. StripMarkup runs the same parse and encodes just
 * the characters again.
 */
#include "engine/ui/TextMarkup.h"

#include <optional>
#include <tuple>
#include <utility>

namespace engine {

namespace {

constexpr char32_t Replacement = 0xFFFD;
// A tag longer than this is text: it bounds the look-ahead on long strings full of '['.
constexpr size_t LongestTag = 2048;

bool IsHex(char32_t c) {
    return (c >= U'0' && c <= U'9') || (c >= U'a' && c <= U'f') || (c >= U'A' && c <= U'F');
}

std::optional<Color> ColourTag(std::u32string_view tag) {
    // Any 6 or 8 hex digits count as a colour, so a word such as [facade] is taken as a tag.
    if (tag.size() != 6 && tag.size() != 8) {
        return std::nullopt;
    }
    std::string ascii;
    for (char32_t c : tag) {
        if (!IsHex(c)) {
            return std::nullopt;
        }
        ascii.push_back(static_cast<char>(c));
    }
    return Color::FromHex(ascii);
}

// The style in force and the colours that [-] goes back to.
struct StyleState {
    TextStyle style;
    // The flag is saved with the colour so that [-] can also return to having no colour of its
    // own.
    std::vector<std::pair<Color, bool>> earlierColours;
};

// Applies a tag to the style; false when the text in brackets is no tag.
bool Apply(std::u32string_view tag, StyleState& state, std::vector<std::string>& links) {
    TextStyle& style = state.style;
    // Sets the flag for "b" and clears it for "/b". Flags do not nest: after [b][b][/b] bold is
    // off.
    auto toggle = [&](std::u32string_view name, bool& flag) {
        if (tag == name) {
            flag = true;
            return true;
        }
        if (tag.size() == name.size() + 1 && tag[0] == U'/' && tag.substr(1) == name) {
            flag = false;
            return true;
        }
        return false;
    };
    if (tag == U"-") {
        // A [-] with no earlier colour changes nothing but is still consumed as a tag.
        if (!state.earlierColours.empty()) {
            std::tie(style.color, style.hasColor) = state.earlierColours.back();
            state.earlierColours.pop_back();
        }
        return true;
    }
    if (auto colour = ColourTag(tag)) {
        // Saved before the overwrite, so nested colours unwind one [-] at a time.
        state.earlierColours.emplace_back(style.color, style.hasColor);
        style.color = *colour;
        style.hasColor = true;
        return true;
    }
    if (toggle(U"b", style.bold) || toggle(U"i", style.italic) || toggle(U"u", style.underline) ||
        toggle(U"s", style.strike) || toggle(U"c", style.ignoreTint)) {
        return true;
    }
    if (tag == U"sup" || tag == U"sub") {
        // A single field holds both, so [sub] inside [sup] replaces it, and either closing tag
        // returns to normal text.
        style.script = tag == U"sup" ? 1 : -1;
        return true;
    }
    if (tag == U"/sup" || tag == U"/sub") {
        style.script = 0;
        return true;
    }
    // An empty [url=] is not a tag and stays visible as text.
    if (tag.starts_with(U"url=") && tag.size() > 4) {
        // The index is taken before the push, so it is that of the new entry; each url tag adds
        // one, even for a repeated target.
        style.link = static_cast<int>(links.size());
        links.push_back(EncodeUtf8(tag.substr(4)));
        return true;
    }
    if (tag == U"/url") {
        style.link = -1;
        return true;
    }
    return false;
}

} // namespace

std::u32string DecodeUtf8(std::string_view utf8) {
    std::u32string decoded;
    decoded.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // The high bits of the lead byte give the sequence length; 0 marks a byte that cannot
        // start one, such as a stray continuation byte.
        int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + length > utf8.size()) {
            decoded.push_back(Replacement);
            // Bad input advances by a single byte, so decoding picks up again at the next valid
            // lead byte.
            ++i;
            continue;
        }
        // The shift leaves the payload bits of the lead: 0x1F, 0x0F or 0x07 for 2, 3 or 4 bytes.
        // C3 A9 gives 3, then (3 << 6) | 0x29 = 0xE9.
        char32_t code = length == 1 ? lead : lead & (0xFF >> (length + 1));
        bool valid = true;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + k]);
            valid = valid && (next >> 6) == 0x2;
            code = (code << 6) | (next & 0x3F);
        }
        // Rejects code points written in more bytes than they need: C0 80 would decode to 0 and
        // yields two replacement characters instead.
        const bool overlong =
            (length == 2 && code < 0x80) || (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
        if (!valid || overlong || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            decoded.push_back(Replacement);
            ++i;
            continue;
        }
        decoded.push_back(code);
        i += length;
    }
    return decoded;
}

std::string EncodeUtf8(std::u32string_view text) {
    std::string encoded;
    // Values are not checked here; DecodeUtf8 yields only valid code points. 0x20AC takes the
    // three-byte branch and becomes E2 82 AC.
    for (char32_t c : text) {
        if (c < 0x80) {
            encoded.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            encoded.push_back(static_cast<char>(0xC0 | (c >> 6)));
            encoded.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            encoded.push_back(static_cast<char>(0xE0 | (c >> 12)));
            encoded.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            encoded.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            encoded.push_back(static_cast<char>(0xF0 | (c >> 18)));
            encoded.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            encoded.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            encoded.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return encoded;
}

MarkedText MarkedText::Parse(std::string_view utf8, bool markup) {
    MarkedText text;
    const std::u32string source = DecodeUtf8(utf8);
    text.characters.reserve(source.size());
    text.styles.reserve(source.size());
    StyleState state;
    for (size_t i = 0; i < source.size(); ++i) {
        if (markup && source[i] == U'[') {
            const size_t limit = std::min(source.size(), i + 1 + LongestTag);
            size_t close = i + 1;
            // A second '[' ends the search, so in "[[b]" the first bracket is text and [b] is
            // still read as a tag.
            while (close < limit && source[close] != U']' && source[close] != U'[') {
                ++close;
            }
            if (close < limit && source[close] == U']' &&
                Apply(std::u32string_view(source).substr(i + 1, close - i - 1), state, text.links)) {
                // The loop's ++i then steps past the closing bracket. When Apply refuses, only the
                // '[' is copied below and the rest follows as ordinary text, so [foo] appears as
                // written.
                i = close;
                continue;
            }
        }
        // Both vectors grow together, so styles[n] belongs to characters[n]; TextLayout indexes
        // them with the same number.
        text.characters.push_back(source[i]);
        text.styles.push_back(state.style);
    }
    return text;
}

std::string MarkedText::StripMarkup(std::string_view utf8) {
    // Bytes that were not valid UTF-8 come back as encoded replacement characters, not as they
    // went in.
    return EncodeUtf8(Parse(utf8, true).characters);
}

} // namespace engine
