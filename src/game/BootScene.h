#pragma once

#include "engine/core/Component.h"
#include "engine/tasks/Task.h"

// The boot scene's start: makes sure the game manager exists, loads the menu scene and initialises the game
// manager there, which enters the first-launch phase.
class BootScene : public engine::Component {
public:
    static constexpr const char* TypeName = "BootScene";

protected:
    void OnStart() override;

private:
    engine::Task<void> LoadMenuScene();
};
