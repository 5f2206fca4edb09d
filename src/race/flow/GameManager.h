#pragma once

#include "cars/race/GamePhase.h"
#include "cars/services/GameManagerServices.h"
#include "data/records/CarGroup.h"
#include "data/records/SkuType.h"
#include "engine/core/Object.h"
#include "engine/tasks/Task.h"
#include "engine/tween/Ease.h"
#include "foundation/Callback.h"
#include "foundation/events/StaticEvent.h"
#include "race/flow/Category.h"
#include "race/flow/NotificationIntentData.h"
#include "race/services/ICarPlatform.h"
#include "race/services/RaceProgressionServices.h"
#include "ui/menus/MenuSystem.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <stack>
#include <string>
#include <vector>

class IVSGame;

namespace Module::Cars {
class Car;
}

namespace Module::Chapters {
class ChapterVariant;
}

namespace Module::Core {

class ICameraRenderingManager;
class MobileNotifications;
struct PhaseRule;

// The one application object that lives for the whole run: it owns the game's phase and is the menu system. Every
// other subsystem moves the game on by asking for a phase (ChangeGamePhase) and hears of it through the static
// phase event. It loads the race and menu scenes, pumps the race's per-frame and slow updates, pauses, resumes,
// leaves and aborts races, reacts to the application pausing, and switches 3D rendering.
class GameManager : public UI::MenuSystem, public IRewardSequenceListener {
public:
    // One planned local notification.
    struct PushNotification {
        Category category = Category::EventBegins;
        // UTC seconds.
        std::int64_t time = 0;
        // The intent record as JSON; none for a notification that carries none.
        std::optional<std::string> data;
        // Replaces the template's title.
        std::optional<std::string> title;
    };

    static constexpr const char* TypeName = "GameManager";
    // Names both the scene object and the resource template of the manager.
    static constexpr const char* ADDRESS = "GameManager";
    // Build indices of the boot and menu scenes.
    static constexpr int BootSceneIndex = 0;
    static constexpr int MenuSceneIndex = 1;

    // The live instance; null before creation and after destruction.
    static GameManager* Self();

    // The phase event; the cars hear it through their own slot's name for it.
    static inline StaticEvent<Callback<Phase>>& OnGamePhaseChanged = GameManagerServices::OnGamePhaseChanged;
    // Raised with true when a race scene has been loaded.
    static inline StaticEvent<Callback<bool>> OnSceneChanged;
    // True when a race is paused, false when it resumes.
    static inline StaticEvent<Callback<bool>> OnGamePaused;
    // The player chose to resume; raised before the resume countdown. The cars listen to it.
    static StaticEvent<Callback<>>& OnGameWillResume();

    // Makes sure a game manager exists: the scene object named "GameManager", else one made from its template.
    static void Init();
    static bool InMainMenuScene();
    static bool InIntroScene();

    // The start of the game in the menu scene: the settings hooks, the dialogs closed, then FIRST_LAUNCH.
    void Initialize();

    Phase phase = Phase::NOT_SET;
    // True while the application is paused or quitting; the per-frame update stops.
    bool quiting = false;
    // When an online race was suspended by an application pause (UTC seconds); 0 = none.
    std::int64_t pauseTime = 0;
    // The aborted race's fuel is to be refunded.
    bool refundFuelInAbort = false;
    // The notification tap kept for the first-launch sequence.
    NotificationIntentData currentPushData;
    // The reward sequence now showing was opened by the tutorial road.
    bool wasTutorialSeq = false;
    // The local-notification manager the template names; may be absent.
    engine::Ref<MobileNotifications> mobileNot;
    // Notifications gathered before scheduling, handed over last pushed first.
    std::stack<PushNotification> pushStack;

    // The phase machine.
    void ChangeGamePhase(Phase newPhase);

    // Resets the player racer and gives it the car; null leaves it without one.
    void CreatePlayer(const Cars::Car* car);
    void DestroyPlayer();
    // Builds the player racer's car on the turntable in the garage look, then turns 3D rendering on.
    void SpawnPlayeCar(ICarPlatform::EnvironmentType envType);
    void SpawnCar(const Cars::Car& car, ICarPlatform::EnvironmentType environmentType);
    // The cached turntable: the object tagged "Respawn" that carries one.
    ICarPlatform* CarPlatform();

    const Chapters::ChapterVariant* CurrentChapter() const { return _currentChapter; }
    // Kept only for a variant of another scene; a change reruns the quality hook.
    void SetCurrentChapter(const Chapters::ChapterVariant* chapter);

    // Time scale 1 with the matching physics step.
    static void FixTime();
    void StopUpdate() { ingameUpdate = false; }
    bool InGameUpdate() const { return ingameUpdate; }

    // The race in progress.
    void PauseGame();
    void ResumeGame();
    void SetResumed();
    void LeaveMatchClick(bool autoLeave);
    void CancelLeaveMatch();
    void AbortGame(bool refundFuel);
    void CheckInternetConnecton();

    // The engine's application notifications.
    void OnApplicationPause(bool paused);
    void OnApplicationFocus(bool hasFocus);
    void OnApplicationQuit();

    // Camera rendering.
    bool GetCameraRenderingState();
    void OnQualityChanged();
    void OnAntiAliasingChanged();
    void OnResolutionChanged();
    engine::Task<void> WaitForCameraReady();

    // The start-up roads of a finished and an unfinished tutorial, and a tapped notification.
    void SetFirstLaunchSequence();
    engine::Task<void> PlayFirstLaunchSequence();
    void PlayTutorialSequence();
    void OnRewardSequenceFinish() override;
    // The notification manager passes the data of the notification that opened the app, once.
    static void OnNotificationClicked(const std::string& intentDataJson);
    static void CreateNotificationGiftBox();
    // Whether a notification's action may take over the screen now; light overlays are cleared when it may.
    static bool CanPerformNotificationEvent();

    // The local notifications planned at every pause.
    void ScheduleNotifications();
    void SchedulEventStartNotification(std::int64_t start, const std::string& eventName);

    // The staging of newly unlocked cars: each car in turn, then the garage on the first car's group.
    void PlayCarsUnlockSequence(std::vector<Cars::Car*> cars, std::size_t index);
    void UnlockCarWithSequence(Cars::Car& car, std::function<void()> onComplete);
    void UnlockCarAnimEnd(const Cars::Car& car, std::function<void()> onComplete);
    // The notice naming the car, then the reward step; started and forgotten.
    engine::Task<void> SetCarPurchasedAsync(const Cars::Car& car, std::function<void()> onComplete);
    void CheckGarageLevelUp(std::function<void()> onComplete);

    // The premium car offers of the groups the player races next.
    void CheckCarOffers();
    static void SetOffer(Cars::CarGroup group, SkuType offerType);
    // A group without an open offer when one is picked; -1 for an empty list.
    static int GetRandomCarGroup(const std::vector<Cars::CarGroup>& carGroups);

    // Restarts the game from the boot scene (after a profile sync, download or deletion).
    static void ReloadGameAsync();

    // MenuSystem slots.
    bool SFXSoundsActive() override;
    void OpenMainMenu() override;
    void Set3DCameraRenderingState(bool state, bool changeFinalCam = true) override;
    void OnUpdate() override;

    void Deserialize(const engine::Json& data) override;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    // The scene roads, each started and forgotten.
    engine::Task<void> LoadLevelAsync(Phase nextPhase, bool cover);
    engine::Task<void> LoadMenuAsync(bool aborted);
    static engine::Task<void> ReloadGameRoad();
    engine::Task<void> HandCameraPhase(Phase loadedPhase);
    engine::Task<void> RunInternetCheck();
    // The sound form of a race scene that did not come up.
    void RecoverFromFailedLevelLoad(const std::string& reason);

    // The phase table's row of a phase; null for NOT_SET and values outside the enum.
    static const PhaseRule* RuleFor(Phase phase);
    void FadeOutAbortedRace();
    void OnGameAbortFaded();
    void SkipTutorialCinematic();
    engine::Task<void> RefundRaceFuel();
    void ReturnToMenusAfterAbort();
    void RaisePhase(Phase raised);
    void TellMode(Phase told);
    void ResetSlowUpdates();
    void TweenTimeScale(float to, engine::Ease ease, std::function<void()> onComplete);
    void UpdateRace();
    void FallBackFromGamepad();
    void ApplyRenderChange(void (ICameraRenderingManager::*change)());
    engine::Task<void> ApplyRenderChangeWhenReady(void (ICameraRenderingManager::*change)());
    ICameraRenderingManager* CachedRenderManager();
    void OnQuitingOperation();
    void SubscribeSettings();
    void UnsubscribeSettings();
    void ApplyTargetFrameRate();
    void ActOnPushData(Phase& target, bool& dailyRewards, bool& offerStep, const Cars::Car*& vsCar,
                       const IVSGame*& vsGame);
    engine::Task<void> StartPushedChallenge(const Cars::Car& car, const IVSGame& game);
    void GrantTutorialStartingMoney();
    void PlanFuelNotification(std::int64_t now);
    void PlanRepairNotifications(std::int64_t now);
    void PlanOfferNotifications(std::int64_t now);
    void PlanEventNotifications();

    engine::Ref<ICarPlatform> _platform;
    const Chapters::ChapterVariant* _currentChapter = nullptr;
    engine::Ref<ICameraRenderingManager> cameraRendering;
    bool ingameUpdate = false;
    float slowUpdateTime = 0.0f;
    float slowUpdateUITime = 0.0f;
    float deltaTime = 0.02f;
    double lastNetCheck = 0.0;
    bool subscribedSettings = false;
    std::uint64_t sceneLoadedHandler = 0;
    std::uint64_t pauseHandler = 0;
    std::uint64_t focusHandler = 0;
    std::uint64_t quitHandler = 0;
};

} // namespace Module::Core
