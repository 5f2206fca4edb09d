#pragma once

#include <string>

namespace engine {

// Which save file a store reads and writes, and how. The password comes from the game's settings; it is never
// written to a log or a file.
struct SaveFileSettings {
    // A plain name inside the data folder ("data.es3").
    std::string fileName;
    bool encrypt = false;
    std::string password;
};

} // namespace engine
