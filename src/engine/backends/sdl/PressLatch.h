#pragma once

#include <functional>
#include <set>

namespace engine::sdl {

// Buttons as events report them, read once a frame: a button pressed and released between two reads still reads
// held in the first of them, so no press is lost.
template <typename Id, typename Compare = std::less<>> class PressLatch {
public:
    void Down(const Id& id) {
        held.insert(id);
        pressed.insert(id);
    }
    void Up(const Id& id) { held.erase(id); }
    void Clear() {
        held.clear();
        pressed.clear();
    }

    // Every button held now or pressed since the last read; starts the next read.
    std::set<Id, Compare> Read() {
        std::set<Id, Compare> result = held;
        result.insert(pressed.begin(), pressed.end());
        pressed.clear();
        return result;
    }

private:
    std::set<Id, Compare> held;
    std::set<Id, Compare> pressed;
};

} // namespace engine::sdl
