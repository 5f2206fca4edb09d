#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// An argument as a message quotes it: in single quotes, and a long one cut to its first MaxQuotedArgument
// characters with its full length noted, so a huge argument cannot flood the terminal.
constexpr std::size_t MaxQuotedArgument = 200;
std::string QuotedArgument(std::string_view argument);
