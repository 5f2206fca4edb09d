#include "engine/core/StaticState.h"

#include <vector>

namespace engine {

namespace {
// Function-local, so registrations made while other files' statics initialise find it constructed.
std::vector<std::function<void()>>& Resets() {
    static std::vector<std::function<void()>> resets;
    return resets;
}
} // namespace

bool StaticState::AddReset(std::function<void()> reset) {
    Resets().push_back(std::move(reset));
    return true;
}

void StaticState::ResetAll() {
    for (const auto& reset : Resets()) {
        reset();
    }
}

} // namespace engine
