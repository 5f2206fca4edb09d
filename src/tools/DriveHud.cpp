#include "tools/DriveHud.h"

#include "engine/time/Time.h"
#include "modes/GameMode.h"
#include "race/services/RaceHudServices.h"
#include "race/types/GameType.h"

namespace Module::Cars {

namespace {

constexpr float SlowUpdateSeconds = 0.1f;

} // namespace

DriveHud::DriveHud() {
    // The drive's race type shows no panel of its own, and its cars drive off without a start to judge, so the HUD
    // shows at once rather than after a start.
    const Core::GameMode* mode = Core::GameMode::Current();
    if (Core::GameType* type = mode != nullptr ? mode->CurrentGameType() : nullptr) {
        type->ingameMenu = nullptr;
        type->ingameMenu_iPhone = nullptr;
        type->introMode = IntroMode::Drive;
    }
    Core::RaceHudServices::Current().ShowIngameMenu();
    updates = engine::FrameLoop::Subscribe(engine::FrameStage::Update, [this] { Update(); });
}

DriveHud::~DriveHud() {
    engine::FrameLoop::Unsubscribe(updates);
}

void DriveHud::Update() {
    Core::RaceHudServices& hud = Core::RaceHudServices::Current();
    if (!hud.IngameMenuOpen()) {
        return;
    }
    const float deltaTime = engine::Time::DeltaTime();
    hud.IngameMenuUpdate(deltaTime);
    sinceSlowUpdate += deltaTime;
    if (sinceSlowUpdate >= SlowUpdateSeconds) {
        sinceSlowUpdate = 0.0f;
        hud.IngameMenuSlowUpdate(deltaTime);
    }
}

} // namespace Module::Cars
