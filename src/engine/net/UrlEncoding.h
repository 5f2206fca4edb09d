#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// Percent-encoding: RFC 3986 unreserved characters stay, every other byte becomes %XX (upper-case hex).
std::string UrlEncode(std::string_view text);

// "name=value&name=value", both sides percent-encoded, in the given order.
std::string FormEncode(const std::vector<std::pair<std::string, std::string>>& fields);

} // namespace engine
