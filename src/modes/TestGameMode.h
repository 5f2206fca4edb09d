#pragma once

#include "modes/GameMode.h"

namespace Module::Core {

// The developers' mode, never started by the game: a race of its first race type that pays nothing. Its asset is
// made at run time, not taken from the mode database.
class TestGameMode : public GameMode {
public:
    static constexpr const char* AssetName = "TestGameMode";

    // The test mode's asset, made anew when the held one is gone.
    static TestGameMode& GetInstance();
    // Ends the current mode run, resets the test mode and makes it current.
    static TestGameMode& Create();

    std::string ModeEventLocation() const override { return {}; }

protected:
    void OnCreated() override;
    void OnLevelLoaded() override {}
    void OnCountDown() override {}
    void OnStart() override {}
    void OnFinish() override {}
    void ShowFinishUI() override {}
    void SetGameRewards() override {}

private:
    static inline engine::Ref<TestGameMode> _instance;
};

} // namespace Module::Core
