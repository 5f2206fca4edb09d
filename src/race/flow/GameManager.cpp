/*
 * Keeps one game manager alive across scene loads and ties it to the application, the player's
 * settings and the player's car. Init finds or creates the instance, OnCreate claims the shared
 * reference and registers the engine handlers, and OnStart begins the game when the menu scene is
 * active. The later lifecycle methods compare themselves with Self(), so a duplicate does not
 * touch what the live manager holds. OnDestroy undoes the registrations and gives up the shared
 * reference last.
 */
#include "race/flow/GameManager.h"

#include "cars/controller/CarController.h"
#include "cars/services/GameManagerServices.h"
#include "data/PlayerDB.h"
#include "data/records/PlayerSettingsData.h"
#include "data/records/VehicleData.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/StaticState.h"
#include "engine/core/Transform.h"
#include "engine/device/Application.h"
#include "engine/resources/Resources.h"
#include "engine/time/Time.h"
#include "race/flow/ChapterVariant.h"
#include "race/flow/MobileNotifications.h"
#include "race/racers/RacerPlayer.h"
#include "race/services/RaceOnlineServices.h"
#include "ui/overlays/PopupMenu.h"
#include "ui/services/PresentationServices.h"
#include "ui/widgets/UIOstrelButton.h"

#include <exception>

namespace Module::Core {

namespace {

constexpr const char* RespawnTag = "Respawn";

struct SharedState {
    engine::Ref<GameManager> self;
};

// The state is built on first use, and the second static registers its reset once, on that same
// first call. The reset empties the reference, so a later Init looks for a manager again.
SharedState& Shared() {
    static SharedState state;
    [[maybe_unused]] static const bool resetRegistered = engine::StaticState::AddReset([] { state.self = nullptr; });
    return state;
}

// With no active scene the result is -1, which matches neither the boot index 0 nor the menu index
// 1.
int ActiveSceneIndex() {
    const engine::Scene* scene = engine::SceneManager::GetActiveScene();
    return scene ? engine::SceneManager::BuildIndexOf(scene->Name()) : -1;
}

} // namespace

GameManager* GameManager::Self() {
    return Shared().self.Get();
}

StaticEvent<Callback<>>& GameManager::OnGameWillResume() {
    return GameManagerServices::OnGameWillResume;
}

bool GameManager::InMainMenuScene() {
    return ActiveSceneIndex() == MenuSceneIndex;
}

bool GameManager::InIntroScene() {
    return ActiveSceneIndex() == BootSceneIndex;
}

// Tries the live instance, then a scene object of the right name, then the template. A named
// object that lacks the component does not end the search; the template is still used.
void GameManager::Init() {
    if (Self()) {
        return;
    }
    if (engine::SceneObject* existing = engine::SceneObject::Find(ADDRESS)) {
        if (auto* manager = existing->GetComponent<GameManager>()) {
            Shared().self = manager;
            return;
        }
    }
    const engine::Prefab* prefab = engine::Prefab::Load(ADDRESS);
    if (!prefab) {
        engine::Log::Error("GameManager: the template \"{}\" is missing; the game has no game manager", ADDRESS);
        return;
    }
    engine::SceneObject& created = engine::Instantiate(*prefab);
    created.SetName(ADDRESS);
    if (auto* manager = created.GetComponent<GameManager>()) {
        Shared().self = manager;
    } else {
        engine::Log::Error("GameManager: the template \"{}\" carries no GameManager", ADDRESS);
    }
}

void GameManager::OnCreate() {
    // Stands before the duplicate check, so the buttons are unlocked even when this manager is
    // about to be destroyed.
    UI::UIOstrelButton::Locked = false;
    GameManager* live = Self();
    // The reference may already point at this very object, so the scene objects are compared
    // instead of treating any live manager as a rival. A duplicate leaves before it registers a
    // handler, and its handler ids stay 0.
    if (live && &live->GetSceneObject() != &GetSceneObject()) {
        engine::Destroy(&GetSceneObject());
        return;
    }
    SharedState& shared = Shared();
    shared.self = this;
    MenuSystem::OnCreate();
    engine::KeepAcrossSceneLoads(&GetSceneObject());
    if (MobileNotifications* notifications = mobileNot.Get()) {
        notifications->Initialize();
    }
    // The handler that repeats this after scene loads is not registered yet, so a manager created
    // in the menu scene applies the quality itself.
    if (InMainMenuScene()) {
        OnQualityChanged();
    }
    sceneLoadedHandler =
        engine::SceneManager::AddSceneLoaded([this](engine::Scene&, engine::LoadSceneMode) { OnQualityChanged(); });
    pauseHandler = engine::Application::AddPauseHandler([this](bool paused) { OnApplicationPause(paused); });
    focusHandler = engine::Application::AddFocusHandler([this](bool focused) { OnApplicationFocus(focused); });
    quitHandler = engine::Application::AddQuitHandler([this] { OnApplicationQuit(); });
}

void GameManager::OnEnable() {
    // A duplicate skipped the base class's OnCreate, so it must not go on to the base class's
    // OnEnable either.
    if (Self() != this) {
        return;
    }
    MenuSystem::OnEnable();
    ApplyTargetFrameRate();
}

void GameManager::OnStart() {
    if (Self() != this) {
        return;
    }
    MenuSystem::OnStart();
    if (InMainMenuScene()) {
        Initialize();
    }
}

void GameManager::OnDestroy() {
    ingameUpdate = false;
    // Zero means no handler was registered, as on a duplicate.
    if (sceneLoadedHandler != 0) {
        engine::SceneManager::RemoveSceneLoaded(sceneLoadedHandler);
        sceneLoadedHandler = 0;
    }
    // A duplicate stops here; going on would reset the sound settings and clear the reference to
    // the manager that is still live.
    if (Self() != this) {
        MenuSystem::OnDestroy();
        return;
    }
    engine::Application::RemovePauseHandler(pauseHandler);
    engine::Application::RemoveFocusHandler(focusHandler);
    engine::Application::RemoveQuitHandler(quitHandler);
    ResetSoundSettings();
    if (MobileNotifications* notifications = mobileNot.Get()) {
        notifications->Release();
    }
    UnsubscribeSettings();
    MenuSystem::OnDestroy();
    // Cleared last, so code reached from the steps above can still find the manager through
    // Self().
    Shared().self = nullptr;
}

// The phase change comes last, once the frame rate, an empty player and the settings hooks are in
// place. Each dialog is closed in its own try block, so a standard exception from one stops
// neither the other nor the first phase.
void GameManager::Initialize() {
    ApplyTargetFrameRate();
    CreatePlayer(nullptr);
    SubscribeSettings();
    try {
        UI::PopupMenu::Close(true);
    } catch (const std::exception& error) {
        engine::Log::Warning("GameManager: closing the dialog menu failed: {}", error.what());
    }
    try {
        RaceOnlineServices::Current().CloseBugReportsMenu();
    } catch (const std::exception& error) {
        engine::Log::Warning("GameManager: closing the bug-report menu failed: {}", error.what());
    }
    ChangeGamePhase(Phase::FIRST_LAUNCH);
}

void GameManager::ApplyTargetFrameRate() {
    engine::Time::SetTargetFrameRate(PlayerDB::Settings().GetTargetFPS());
}

void GameManager::SubscribeSettings() {
    // The flag keeps a second Initialize from adding the same hooks twice, and lets OnDestroy call
    // the counterpart even if Initialize never ran.
    if (subscribedSettings) {
        return;
    }
    subscribedSettings = true;
    PlayerDB::OnQualityChanged.Add(this, &GameManager::OnQualityChanged);
    PlayerDB::OnResolutionChanged.Add(this, &GameManager::OnResolutionChanged);
    PlayerDB::OnAntiAliasingChanged.Add(this, &GameManager::OnAntiAliasingChanged);
}

void GameManager::UnsubscribeSettings() {
    if (!subscribedSettings) {
        return;
    }
    subscribedSettings = false;
    PlayerDB::OnQualityChanged.Remove(this, &GameManager::OnQualityChanged);
    PlayerDB::OnResolutionChanged.Remove(this, &GameManager::OnResolutionChanged);
    PlayerDB::OnAntiAliasingChanged.Remove(this, &GameManager::OnAntiAliasingChanged);
}

void GameManager::CreatePlayer(const Cars::Car* car) {
    RacerPlayer& player = RacerPlayer::Current();
    player.Reset();
    player.ResetCar();
    // Assigned after both resets, so neither can undo the choice.
    player.car = car;
}

void GameManager::DestroyPlayer() {
    // A missing player is left missing; there is nothing to tear down.
    if (RacerPlayer* player = RacerPlayer::Existing()) {
        player->Destroy();
        player->car = nullptr;
    }
}

ICarPlatform* GameManager::CarPlatform() {
    // The tagged objects are searched while the reference is empty. A search that finds nothing is
    // not remembered, so the next call looks again.
    if (!_platform) {
        for (engine::SceneObject* tagged : engine::SceneObject::FindSceneObjectsWithTag(RespawnTag)) {
            if (auto* platform = tagged->GetComponent<ICarPlatform>()) {
                _platform = platform;
                break;
            }
        }
    }
    return _platform.Get();
}

void GameManager::SpawnPlayeCar(ICarPlatform::EnvironmentType envType) {
    if (RacerPlayer::Current().car == nullptr) {
        CreatePlayer(nullptr);
    }
    // Read again after the possible reset. If the player still has no car, none is built, but 3D
    // rendering is turned on all the same.
    const Cars::Car* car = RacerPlayer::Current().car;
    ICarPlatform* platform = CarPlatform();
    if (car && platform) {
        RacerPlayer::Current().controller = platform->CreateCar(*car, envType);
    }
    Set3DCameraRenderingState(true, true);
}

void GameManager::SpawnCar(const Cars::Car& car, ICarPlatform::EnvironmentType environmentType) {
    CreatePlayer(&car);
    // Without a turntable the player still gets the car as its choice, but no controller is
    // assigned.
    if (ICarPlatform* platform = CarPlatform()) {
        RacerPlayer::Current().controller = platform->CreateCar(car, environmentType);
    }
    Set3DCameraRenderingState(true, true);
}

void GameManager::SetCurrentChapter(const Chapters::ChapterVariant* chapter) {
    // Two weather variants that share a scene count as the same here, so the earlier one stays
    // current. Null is ignored and cannot clear the choice.
    if (chapter == nullptr || (_currentChapter != nullptr && _currentChapter->scene == chapter->scene)) {
        return;
    }
    _currentChapter = chapter;
    OnQualityChanged();
}

void GameManager::FixTime() {
    engine::Time::SetTimeScale(1.0f);
    // The scale must be set first because the step is multiplied by it: 1 times the default step
    // gives the default step.
    engine::Time::SetFixedDeltaTime(engine::Time::TimeScale() * engine::Time::DefaultFixedDeltaTime);
}

bool GameManager::SFXSoundsActive() {
    UiPresentationServices& presentation = UiPresentationServices::Current();
    // The mute state is asked for last, once the audio controller is known to exist.
    return PlayerDB::Settings().sfx && presentation.AudioControllerExists() && !presentation.AudioControllerMuted();
}

void GameManager::OpenMainMenu() {
    // While a race scene is loading or has just loaded, the request is dropped, not kept for
    // later.
    if (phase == Phase::LEVEL_LOADING || phase == Phase::LEVEL_LOADED) {
        return;
    }
    RaceOnlineServices::Current().ShowMainMenu();
}

void GameManager::Deserialize(const engine::Json& data) {
    MenuSystem::Deserialize(data);
    const std::string notifications = engine::JsonValue(data, "mobileNot", std::string());
    // An empty name means that no notification manager is wanted and logs nothing. A name that
    // fails to load is logged, and OnCreate and OnDestroy both accept the empty reference.
    if (notifications.empty()) {
        return;
    }
    mobileNot = RaceOnlineServices::Current().LoadNotifications(notifications);
    if (!mobileNot) {
        engine::Log::Error("GameManager: the notification manager \"{}\" is missing; no notifications are planned",
                           notifications);
    }
}

} // namespace Module::Core
