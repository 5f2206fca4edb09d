#pragma once

#include <string>

namespace Module::Core {

// One variant of a track as the race core reads it: its id and the name of the scene it is raced in. The game
// modes own the variants and fill in the rest of what they know of them.
class ChapterVariant {
public:
    virtual ~ChapterVariant() = default;

    int id = -1;
    std::string scene;
};

} // namespace Module::Core
