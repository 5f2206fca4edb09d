#include "engine/core/Json.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <locale.h>
#include <string>
#include <utility>

namespace engine {

namespace {

// Parses a whole text held in memory straight into the tree, as the library's own parser would build it (the same
// grammar, number types, UTF-8 checks and last-of-duplicate-keys rule), but reading from pointers: a save file is
// mostly short keys and small numbers, which the library's lexer copies a character at a time into a token buffer
// and again into the tree. Recursion stops at MaxJsonDepth, so a hostile file cannot overflow the stack.
class Parser {
public:
    explicit Parser(std::string_view text) : at(text.data()), end(text.data() + text.size()) {}

    bool Document(Json& root) {
        SkipByteOrderMark();
        SkipSpace();
        if (!Value(root)) {
            return false;
        }
        SkipSpace();
        // As for the library, a NUL byte ends the text: what follows it is never read.
        return at == end || *at == '\0';
    }

private:
    bool Value(Json& out) {
        if (at == end) {
            return false;
        }
        switch (*at) {
        case '{':
            return Object(out);
        case '[':
            return Array(out);
        case '"':
            out = Json(Json::value_t::string);
            return String(out.get_ref<std::string&>());
        case 't':
            return Literal("true", out, Json(true));
        case 'f':
            return Literal("false", out, Json(false));
        case 'n':
            return Literal("null", out, Json(nullptr));
        default:
            return Number(out);
        }
    }

    bool Object(Json& out) {
        out = Json(Json::value_t::object);
        auto& members = out.get_ref<Json::object_t&>();
        std::string key;
        return Container('}', [&] {
            if (at == end || *at != '"' || !String(key)) {
                return false;
            }
            SkipSpace();
            if (!Consume(':')) {
                return false;
            }
            SkipSpace();
            return Value(Member(members, std::move(key)));
        });
    }

    // The slot for `key`, emptied: a later duplicate replaces an earlier one. Keys the game writes come in order, so
    // the usual place is the end, found without a search.
    static Json& Member(Json::object_t& members, std::string&& key) {
        const std::size_t before = members.size();
        Json& slot = members.emplace_hint(members.end(), std::move(key), nullptr)->second;
        if (members.size() == before) {
            slot = nullptr;
        }
        return slot;
    }

    bool Array(Json& out) {
        out = Json(Json::value_t::array);
        auto& items = out.get_ref<Json::array_t&>();
        return Container(']', [&] { return Value(items.emplace_back()); });
    }

    // From the opening bracket to `closer`: no elements, or elements read by `element` between commas.
    template <typename Element> bool Container(char closer, Element element) {
        if (++depth > MaxJsonDepth) {
            return false;
        }
        ++at;
        SkipSpace();
        if (!Consume(closer)) {
            do {
                SkipSpace();
                if (!element()) {
                    return false;
                }
                SkipSpace();
            } while (Consume(','));
            if (!Consume(closer)) {
                return false;
            }
        }
        --depth;
        return true;
    }

    // A string from its opening quote: runs of plain characters are copied whole; escapes are decoded and any
    // other byte must start well-formed UTF-8.
    bool String(std::string& text) {
        ++at;
        text.clear();
        while (true) {
            AppendPlainRun(text);
            if (at == end) {
                return false;
            }
            const auto byte = static_cast<unsigned char>(*at);
            if (byte == '"') {
                ++at;
                return true;
            }
            if (byte == '\\') {
                if (!Escape(text)) {
                    return false;
                }
            } else if (byte < 0x20) {
                return false;
            } else if (!Utf8Sequence(text)) {
                return false;
            }
        }
    }

    void AppendPlainRun(std::string& text) {
        const char* first = at;
        while (at != end && IsPlain(static_cast<unsigned char>(*at))) {
            ++at;
        }
        text.append(first, static_cast<std::size_t>(at - first));
    }

    // Characters of a string that stand for themselves: printable ASCII but the quote and the backslash.
    static bool IsPlain(unsigned char byte) {
        static constexpr std::array<bool, 256> plain = [] {
            std::array<bool, 256> table{};
            for (int c = 0x20; c < 0x80; ++c) {
                table[c] = c != '"' && c != '\\';
            }
            return table;
        }();
        return plain[byte];
    }

    bool Escape(std::string& text) {
        if (++at == end) {
            return false;
        }
        const char code = *at++;
        switch (code) {
        case '"':
        case '\\':
        case '/':
            text += code;
            return true;
        case 'b':
            text += '\b';
            return true;
        case 'f':
            text += '\f';
            return true;
        case 'n':
            text += '\n';
            return true;
        case 'r':
            text += '\r';
            return true;
        case 't':
            text += '\t';
            return true;
        case 'u':
            return UnicodeEscape(text);
        default:
            return false;
        }
    }

    // After "\u": four hex digits, a high surrogate only with its low one in a second escape.
    bool UnicodeEscape(std::string& text) {
        std::uint32_t point = 0;
        if (!Hex4(point) || (point >= 0xDC00 && point <= 0xDFFF)) {
            return false;
        }
        if (point >= 0xD800 && point <= 0xDBFF) {
            std::uint32_t low = 0;
            if (end - at < 2 || at[0] != '\\' || at[1] != 'u') {
                return false;
            }
            at += 2;
            if (!Hex4(low) || low < 0xDC00 || low > 0xDFFF) {
                return false;
            }
            point = 0x10000 + ((point - 0xD800) << 10) + (low - 0xDC00);
        }
        AppendUtf8(text, point);
        return true;
    }

    bool Hex4(std::uint32_t& point) {
        if (end - at < 4) {
            return false;
        }
        for (int i = 0; i < 4; ++i) {
            const char digit = *at++;
            std::uint32_t value = 0;
            if (digit >= '0' && digit <= '9') {
                value = static_cast<std::uint32_t>(digit - '0');
            } else if (digit >= 'a' && digit <= 'f') {
                value = static_cast<std::uint32_t>(digit - 'a' + 10);
            } else if (digit >= 'A' && digit <= 'F') {
                value = static_cast<std::uint32_t>(digit - 'A' + 10);
            } else {
                return false;
            }
            point = point << 4 | value;
        }
        return true;
    }

    static void AppendUtf8(std::string& text, std::uint32_t point) {
        if (point < 0x80) {
            text += static_cast<char>(point);
        } else if (point < 0x800) {
            text += static_cast<char>(0xC0 | point >> 6);
            text += static_cast<char>(0x80 | (point & 0x3F));
        } else if (point < 0x10000) {
            text += static_cast<char>(0xE0 | point >> 12);
            text += static_cast<char>(0x80 | (point >> 6 & 0x3F));
            text += static_cast<char>(0x80 | (point & 0x3F));
        } else {
            text += static_cast<char>(0xF0 | point >> 18);
            text += static_cast<char>(0x80 | (point >> 12 & 0x3F));
            text += static_cast<char>(0x80 | (point >> 6 & 0x3F));
            text += static_cast<char>(0x80 | (point & 0x3F));
        }
    }

    // One multi-byte character: no overlong forms, no surrogates, nothing past U+10FFFF.
    bool Utf8Sequence(std::string& text) {
        const auto lead = static_cast<unsigned char>(*at);
        int continuations = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            continuations = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            continuations = 2;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            continuations = 3;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        if (end - at <= continuations) {
            return false;
        }
        for (int i = 1; i <= continuations; ++i) {
            const auto byte = static_cast<unsigned char>(at[i]);
            if (byte < low || byte > high) {
                return false;
            }
            low = 0x80;
            high = 0xBF;
        }
        text.append(at, static_cast<std::size_t>(1 + continuations));
        at += 1 + continuations;
        return true;
    }

    // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)? : an integer without a sign is unsigned, one with a minus
    // signed; a fraction, an exponent or an integer beyond 64 bits is a double.
    bool Number(Json& out) {
        const char* start = at;
        const bool negative = Consume('-');
        // No more integer digits after a leading zero.
        if (!Consume('0') && !Digits()) {
            return false;
        }
        bool integral = true;
        if (Consume('.')) {
            integral = false;
            if (!Digits()) {
                return false;
            }
        }
        if (at != end && (*at == 'e' || *at == 'E')) {
            integral = false;
            ++at;
            if (at != end && (*at == '+' || *at == '-')) {
                ++at;
            }
            if (!Digits()) {
                return false;
            }
        }
        if (integral && negative) {
            std::int64_t value = 0;
            if (std::from_chars(start, at, value).ec == std::errc{}) {
                out = value;
                return true;
            }
        } else if (integral) {
            std::uint64_t value = 0;
            if (std::from_chars(start, at, value).ec == std::errc{}) {
                out = value;
                return true;
            }
        }
        // Like the library, a number too large for a double is no number.
        const double value = Double(start, at);
        if (!std::isfinite(value)) {
            return false;
        }
        out = value;
        return true;
    }

    // Rounded as the C library's strtod rounds; out of range, what strtod gives (infinity, or zero or a subnormal),
    // read in the "C" locale so a decimal comma set by the player's culture cannot cut the number short.
    static double Double(const char* start, const char* stop) {
        double value = 0;
        if (std::from_chars(start, stop, value).ec == std::errc{}) {
            return value;
        }
        static const locale_t plain = ::newlocale(LC_ALL_MASK, "C", nullptr);
        const std::string text(start, stop);
        return ::strtod_l(text.c_str(), nullptr, plain);
    }

    bool Digits() {
        const char* first = at;
        while (at != end && *at >= '0' && *at <= '9') {
            ++at;
        }
        return at != first;
    }

    bool Literal(std::string_view word, Json& out, Json value) {
        if (static_cast<std::size_t>(end - at) < word.size() || std::string_view(at, word.size()) != word) {
            return false;
        }
        at += word.size();
        out = std::move(value);
        return true;
    }

    bool Consume(char expected) {
        if (at != end && *at == expected) {
            ++at;
            return true;
        }
        return false;
    }

    void SkipSpace() {
        while (at != end && (*at == ' ' || *at == '\n' || *at == '\r' || *at == '\t')) {
            ++at;
        }
    }

    void SkipByteOrderMark() {
        if (end - at >= 3 && std::string_view(at, 3) == "\xEF\xBB\xBF") {
            at += 3;
        }
    }

    const char* at;
    const char* end;
    std::size_t depth = 0;
};

} // namespace

std::optional<Json> ParseJson(std::string_view text) {
    Json root;
    if (!Parser(text).Document(root)) {
        return std::nullopt;
    }
    return root;
}

} // namespace engine
