#include "engine/crypto/Base64.h"

#include <openssl/evp.h>

#include <climits>
#include <cstddef>
#include <string_view>

namespace engine {

namespace {

constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int ValueOf(char c) {
    std::size_t index = alphabet.find(c);
    return index == std::string_view::npos ? -1 : static_cast<int>(index);
}

// Counts the '=' at the end, or -1 when the text is not canonical standard Base64.
int PaddingOf(std::string_view text) {
    if (text.size() % 4 != 0) {
        return -1;
    }
    int padding = 0;
    while (padding < 2 && !text.empty() && text[text.size() - 1 - padding] == '=') {
        ++padding;
    }
    std::string_view body = text.substr(0, text.size() - padding);
    for (char c : body) {
        if (ValueOf(c) < 0) {
            return -1;
        }
    }
    // The bits that the padding leaves over must be zero, so each byte string has exactly one text.
    if (padding > 0) {
        int last = ValueOf(body.back());
        int unusedMask = padding == 2 ? 0x0f : 0x03;
        if ((last & unusedMask) != 0) {
            return -1;
        }
    }
    return padding;
}

} // namespace

std::string Base64::Encode(const Bytes& data) {
    if (data.empty()) {
        return {};
    }
    std::string text(4 * ((data.size() + 2) / 3), '\0');
    // EVP_EncodeBlock writes a terminating NUL after the text.
    text.resize(text.size() + 1);
    int written =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), data.data(), static_cast<int>(data.size()));
    text.resize(written > 0 ? static_cast<std::size_t>(written) : 0);
    return text;
}

std::optional<Bytes> Base64::Decode(std::string_view text) {
    int padding = PaddingOf(text);
    if (padding < 0 || text.size() > INT_MAX) {
        return std::nullopt;
    }
    if (text.empty()) {
        return Bytes{};
    }
    Bytes data(text.size() / 4 * 3);
    int written = EVP_DecodeBlock(data.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                  static_cast<int>(text.size()));
    if (written < 0 || static_cast<std::size_t>(written) != data.size()) {
        return std::nullopt;
    }
    // EVP_DecodeBlock counts the padding as zero bytes.
    data.resize(data.size() - static_cast<std::size_t>(padding));
    return data;
}

} // namespace engine
