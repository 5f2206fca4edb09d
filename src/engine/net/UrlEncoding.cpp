/*
 * Percent-encodes text and joins name and value pairs into a form string. FormEncode passes both
 * sides through UrlEncode, so a '&' or '=' inside a value cannot pass for a separator.
 */
#include "engine/net/UrlEncoding.h"

namespace engine {

namespace {

bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

} // namespace

std::string UrlEncode(std::string_view text) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(text.size());
    for (char ch : text) {
        // char may be signed; a negative value would index outside digits.
        auto c = static_cast<unsigned char>(ch);
        if (IsUnreserved(c)) {
            encoded.push_back(ch);
        } else {
            encoded.push_back('%');
            // High half first: a space, 0x20, becomes %20.
            encoded.push_back(digits[c >> 4]);
            encoded.push_back(digits[c & 0x0f]);
        }
    }
    return encoded;
}

std::string FormEncode(const std::vector<std::pair<std::string, std::string>>& fields) {
    std::string encoded;
    for (const auto& [name, value] : fields) {
        // Even an empty pair adds "=", so later pairs still get their '&'.
        if (!encoded.empty()) {
            encoded.push_back('&');
        }
        encoded += UrlEncode(name) + '=' + UrlEncode(value);
    }
    return encoded;
}

} // namespace engine
