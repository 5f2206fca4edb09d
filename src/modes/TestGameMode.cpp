/*
 * Keeps a single mode asset, made on first use and held by a reference, and makes it the current
 * mode after resetting whichever mode was current.
 */
#include "modes/TestGameMode.h"

#include "engine/resources/Resources.h"

namespace Module::Core {

TestGameMode& TestGameMode::GetInstance() {
    if (!_instance) {
        _instance = engine::Resources::Adopt<TestGameMode>(AssetName, std::make_unique<TestGameMode>());
    }
    return *_instance;
}

TestGameMode& TestGameMode::Create() {
    if (current != nullptr) {
        current->Reset();
    }
    TestGameMode& mode = GetInstance();
    mode.Reset();
    current = &mode;
    return mode;
}

void TestGameMode::OnCreated() {
    // With no race types configured, currentGameTypeSettings stays as it was.
    if (!gameTypeSettings.empty()) {
        currentGameTypeSettings = gameTypeSettings.front();
    }
}

} // namespace Module::Core
