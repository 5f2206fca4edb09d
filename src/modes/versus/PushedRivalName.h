#pragma once

#include <string>
#include <string_view>

namespace Module::Core {

// The rival's name a tapped challenge brings: outside text, shown as a name.
class PushedRivalName {
public:
    static constexpr std::size_t MaxCharacters = 15;

    // The name without control characters and widget markup, cut to MaxCharacters characters; empty when nothing of
    // it is left.
    static std::string Clean(std::string_view name);
};

} // namespace Module::Core
