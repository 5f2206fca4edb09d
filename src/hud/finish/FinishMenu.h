#pragma once

#include "engine/core/Object.h"
#include "engine/tasks/Task.h"
#include "ui/menus/TypedMenu.h"

namespace engine {
class Prefab;
class SceneObject;
} // namespace engine

namespace Module::UI {

class IModeCompleteMenu;
class IModeFinishUI;

// The menu over a finished race: it hosts the race type's finish panel, and once the panel asks it to close it
// waits a little, then covers the screen and loads the menus, or, in an event that ends on the podium, runs the
// podium road to the event's complete menu. The back key does nothing while it is up.
class FinishMenu : public TypedMenu<FinishMenu, Ingame> {
public:
    static constexpr const char* TypeName = "FinishMenu";
    // Real seconds.
    static constexpr float LetterBoxSeconds = 0.32f;
    static constexpr float CloseWait = 2.5f;
    static constexpr float EventCloseWait = 0.5f;
    static constexpr float CoverSeconds = 0.5f;
    // Game seconds of the podium road.
    static constexpr int PodiumStartMs = 1000;
    static constexpr int PodiumHideMs = 200;
    static constexpr float PodiumCoverSeconds = 1.0f;
    static constexpr int PodiumCoverMs = 600;
    static constexpr int PodiumOpenMs = 600;
    static constexpr int PodiumPlayMs = 1600;

    IModeFinishUI* modeUI = nullptr;
    bool skipping = false;
    float closeDelay = 0.0f;
    IModeCompleteMenu* completeMenu = nullptr;

    // The panel is shown; the close waits closeDelay more.
    void ShowUI(float delay);
    void AllRacersFinished();
    // Starts the closing road once, however often it is asked.
    void Close();
    void GoToMenu();
    engine::Task<void> ShowPodium();

    void OnBackPressed() override {}
    void OnCreated() override;

private:
    // The template made under the menu's root, anchored to it.
    engine::SceneObject& CreateUnderRoot(const engine::Prefab& part);
    void HideAndGoToMenu();
    engine::Task<void> PodiumRoad();

    engine::Ref<engine::SceneObject> modeObject;
    engine::Ref<engine::SceneObject> completeObject;
};

} // namespace Module::UI
