/*
 * Quotes an argument for a message, shortening a long one without splitting a UTF-8 character.
 */
#include "tools/ArgumentText.h"

namespace {

bool ContinuesCharacter(char byte) {
    // UTF-8 continuation bytes have 10 as their top two bits.
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

} // namespace

std::string QuotedArgument(std::string_view argument) {
    if (argument.size() <= MaxQuotedArgument) {
        return "'" + std::string(argument) + "'";
    }
    std::size_t cut = MaxQuotedArgument;
    // The limit counts bytes. If a two-byte character fills bytes 199 and 200, the cut moves back
    // to 199 and drops it whole.
    while (cut > 0 && ContinuesCharacter(argument[cut])) {
        --cut;
    }
    return "'" + std::string(argument.substr(0, cut)) + "...' (" + std::to_string(argument.size()) + " bytes)";
}
