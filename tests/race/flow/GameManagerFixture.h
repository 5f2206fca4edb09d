#pragma once

#include "cars/CarsComponents.h"
#include "cars/presentation/CarPresentationServices.h"
#include "cars/race/GamePhase.h"
#include "data/PlayerDB.h"
#include "data/records/IVSGame.h"
#include "data/records/TimedOffer.h"
#include "data/records/VehicleData.h"
#include "data/services/StoreServices.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/StaticState.h"
#include "engine/storage/DataFolder.h"
#include "engine/time/GameFrame.h"
#include "engine/time/Time.h"
#include "engine/ui/UIRoot.h"
#include "foundation/time/UTCTime.h"
#include "race/RaceServices.h"
#include "race/flow/ChapterVariant.h"
#include "race/flow/GameManager.h"
#include "race/flow/RaceEventModeSeam.h"
#include "race/flow/RaceModeSeam.h"
#include "race/services/GameModeFactory.h"
#include "race/services/RaceHudServices.h"
#include "race/services/RaceModeServices.h"
#include "race/services/RaceOnlineServices.h"
#include "race/services/RacePresentationServices.h"
#include "race/services/RaceProgressionServices.h"
#include "support/ScopedService.h"
#include "ui/UIComponents.h"
#include "ui/services/OnlineServices.h"
#include "ui/widgets/UIOstrelButton.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game_manager_test {

using Module::Core::GameManager;
using Module::Core::Phase;

// Everything the fakes see, in order: "<who>:<what>@<the game manager's phase at that moment>".
class Journal {
public:
    // The phase is read when the entry is written, not when the test looks at it, so an entry
    // shows whether a call came before or after a phase change. While no manager exists the suffix
    // is the name of NOT_SET.
    void Write(const std::string& who, const std::string& what) {
        const GameManager* manager = GameManager::Self();
        entries.push_back(who + ":" + what + "@" + Module::Core::PhaseName(manager ? manager->phase : Phase::NOT_SET));
    }
    std::vector<std::string> entries;
};

// A game mode that writes each call into the journal.
class RecordingMode : public Module::Core::RaceModeSeam {
public:
    explicit RecordingMode(Journal& journal) : journal(journal) {}

    // The entry holds two phases: the one passed in, and after the "@" the one the manager is in
    // during the call. They differ if the manager tells the mode before it changes its own field.
    void SetGamePhase(Phase phase) override { journal.Write("mode", Module::Core::PhaseName(phase)); }
    void OnUpdate(float deltaTime) override { updates.push_back(deltaTime); }
    // Delta and game time are pushed together, so the same index in both lists belongs to the same
    // call.
    void OnSlowUpdate(float deltaTime) override {
        slowUpdates.push_back(deltaTime);
        slowUpdateTimes.push_back(engine::Time::GameTime());
    }
    // The second flag and the callback are dropped: a caller that waits for the callback will not
    // get it from this fake.
    void SetPaused(bool paused, bool, Callback<>) override { journal.Write("mode-paused", paused ? "true" : "false"); }
    void Reset() override { journal.Write("mode", "reset"); }
    // An empty scene name stands for a mode without a chapter and gives null. A test that needs a
    // chapter sets the scene first.
    const Module::Chapters::ChapterVariant* chapter() const override { return scene.empty() ? nullptr : &variant(); }
    bool NetRequired() const override { return online; }
    bool IsTutorial() const override { return tutorial; }
    bool IsVSGameMode() const override { return versus; }
    bool IsEventsGameMode() const override { return events; }
    const Module::Core::Racer* VSRival() const override { return vsRival; }

    // Makes this mode current.
    RecordingMode& MakeCurrent() {
        // Only the pointer is set. The mode stays a member of the fixture, which is why TearDown
        // has to clear the pointer again before the fixture is destroyed.
        current = this;
        return *this;
    }

    Journal& journal;
    std::string scene;
    bool online = false;
    bool tutorial = false;
    bool versus = false;
    bool events = false;
    const Module::Core::Racer* vsRival = nullptr;
    std::vector<float> updates;
    std::vector<float> slowUpdates;
    std::vector<double> slowUpdateTimes;

private:
    // The variant is refilled from the scene on each call, so a test may change the scene at any
    // time. The returned reference is to the one stored variant, so an earlier reference shows the
    // new scene as well.
    const Module::Chapters::ChapterVariant& variant() const {
        chapterVariant.scene = scene;
        return chapterVariant;
    }
    mutable Module::Chapters::ChapterVariant chapterVariant;
};

// A career-like mode: its races belong to a season.
class RecordingEventMode : public RecordingMode, public Module::Core::RaceEventModeSeam {
public:
    using RecordingMode::RecordingMode;
    bool ConfettiActive() override { return false; }
};

// Hands out the fixture's own mode instead of allocating one, so the returned pointer must not be
// taken as a new object; repeated calls give the same mode with the records it has gathered so
// far.
class RecordingFactory : public Module::Core::GameModeFactory {
public:
    explicit RecordingFactory(RecordingMode& versus) : versus(versus) {}
    Module::Core::RaceModeSeam* CreateVSMode() override {
        // Delete has to come before MakeCurrent; the other way round it would run with the new
        // mode already current.
        Module::Core::RaceModeSeam::Delete();
        versus.journal.Write("factory", "vs");
        return &versus.MakeCurrent();
    }
    // Unlike CreateVSMode this does not call Delete first. The game record is ignored, and the
    // rival's name is put in the entry, so that "vs-push:Ann" shows which rival was passed on.
    Module::Core::RaceModeSeam* CreateVSModeFromPush(const IVSGame&, const std::string& rivalName) override {
        versus.journal.Write("factory", "vs-push:" + rivalName);
        return &versus.MakeCurrent();
    }
    RecordingMode& versus;
};

// The store catalogue the player data reads offers against: products by id.
class StoreCatalogue : public StoreServices {
public:
    // An unknown id gives null, which is how a test plays a product that has left the store. The
    // map keeps ownership of what is returned.
    Sku* GetSku(const std::string& id) override {
        const auto found = products.find(id);
        return found == products.end() ? nullptr : found->second.get();
    }
    std::map<std::string, std::unique_ptr<Sku>> products;
};

// The game modes' reward queue as a count of packs, with what was put in it.
class RecordingModes : public Module::Core::RaceModeServices {
public:
    // A currency that was not part of the box stays an empty optional, so a test can tell "none"
    // from an amount of zero.
    struct PrizeBox {
        std::optional<Currency> credits;
        std::optional<Currency> gold;
        std::optional<Currency> cash;
        std::string location;
    };
    struct GiftBox {
        std::vector<Currency> currencies;
        std::string location;
        std::int32_t carId;
    };

    explicit RecordingModes(Journal& journal) : journal(journal) {}
    bool RewardsExist() override { return packs > 0; }
    // Claiming resets the count but leaves the recorded boxes in place, so a test can still
    // inspect them afterwards. RewardQueued reads those boxes and therefore goes on finding a
    // claimed reward.
    void ClaimRewardsInBackground() override {
        journal.Write("rewards", "claimed");
        packs = 0;
    }
    // Looks through the prize boxes alone: currencies in gift boxes do not count, and the list of
    // names is ignored. An empty optional is skipped before its type is read.
    bool RewardQueued(FundType type, const std::vector<std::string>&) override {
        for (const PrizeBox& box : prizeBoxes) {
            for (const auto& reward : {box.credits, box.gold, box.cash}) {
                if (reward && reward->type == type) {
                    return true;
                }
            }
        }
        return false;
    }
    // The contents are stored and the count is raised, which makes RewardsExist true. A test that
    // needs waiting rewards but no contents can set the count directly.
    void CreatePrizeBox(const std::optional<Currency>& credits, const std::optional<Currency>& gold,
                        const std::optional<Currency>& cash, const std::string& location) override {
        prizeBoxes.push_back({credits, gold, cash, location});
        ++packs;
    }
    void CreateDoubleGiftBox(const std::vector<Currency>& currencies, const std::string& location,
                             std::int32_t carId) override {
        giftBoxes.push_back({currencies, location, carId});
        ++packs;
    }
    // This and the next three answers come straight from fields the test fills in. Left alone,
    // they report no game, no groups and no next layout.
    const IVSGame* GetVSGame(const Module::Cars::Car&) override { return vsGame; }
    std::vector<Module::Cars::CarGroup> ActiveEventLayoutCarGroups() override { return layoutGroups; }
    std::optional<std::vector<Module::Cars::CarGroup>> SeasonNextEventsCarGroups(int) override { return seasonGroups; }
    std::optional<Module::Core::EventLayoutStarts> NextEventLayout() override { return nextLayout; }

    Journal& journal;
    int packs = 0;
    std::vector<PrizeBox> prizeBoxes;
    std::vector<GiftBox> giftBoxes;
    const IVSGame* vsGame = nullptr;
    std::vector<Module::Cars::CarGroup> layoutGroups;
    std::optional<std::vector<Module::Cars::CarGroup>> seasonGroups;
    std::optional<Module::Core::EventLayoutStarts> nextLayout;
};

class RecordingOnline : public Module::Core::RaceOnlineServices {
public:
    explicit RecordingOnline(Journal& journal) : journal(journal) {}
    void ShowMainMenu() override { journal.Write("menu", "main"); }
    void ShowCreateProfileMenu() override { journal.Write("menu", "create-profile"); }
    // The same flag answers here and in the silent check, so a test cannot make the two disagree
    // by setting it once.
    bool IsOnline() override { return online; }
    Journal& journal;
    bool online = true;
    int silentChecks = 0;
};

// The silent online check answers from the same connection state and counts the checks there.
class RecordingSilentCheck : public UiOnlineServices {
public:
    explicit RecordingSilentCheck(RecordingOnline& online) : online(online) {}
    // The count goes up when the coroutine body runs, and the connection flag is read at that same
    // point. Nothing is awaited in between, so a change to the flag after that does not alter the
    // answer.
    engine::Task<bool> CheckStatusSilent(bool) override {
        ++online.silentChecks;
        co_return online.online;
    }
    RecordingOnline& online;
};

// The progression menus: each opening is journalled with the button lock at that moment, and ends at once.
class RecordingProgression : public Module::Core::RaceProgressionServices {
public:
    explicit RecordingProgression(Journal& journal) : journal(journal) {}
    void ShowVSMenu() override { journal.Write("menu", "vs"); }
    void ShowEventsMenu() override { journal.Write("menu", "events"); }
    // The listener is told of the end before this call returns, so the code that follows the
    // opening in the caller runs after the finish handler. With level-up on and rank-up off the
    // entry reads "rewards-listener+-".
    void OpenRewardSequence(Module::Core::IRewardSequenceListener& listener, bool showLevelUp,
                            bool showRankUp) override {
        Opened("rewards-listener" + Flags(showLevelUp) + Flags(showRankUp));
        listener.OnRewardSequenceFinish();
    }
    void OpenRewardSequence(std::function<void()> onComplete, bool garageLevelUp) override {
        Opened("rewards" + Flags(garageLevelUp));
        onComplete();
    }
    void ShowGarageLevelUp(std::function<void()> onComplete) override {
        Opened("garage-level-up");
        onComplete();
    }
    // Cancelling the source is how the end of the menu is signalled to a caller that waits on it.
    // It happens before the call returns, so the wait starts with the source already cancelled.
    void OpenRewardSequenceAsync(engine::CancellationTokenSource& done, bool garageLevelUp) override {
        Opened("rewards-async" + Flags(garageLevelUp));
        done.Cancel();
    }
    void OpenDailyRewardsAsync(engine::CancellationTokenSource& done) override {
        Opened("daily");
        done.Cancel();
    }
    Journal& journal;

private:
    static std::string Flags(bool flag) { return flag ? "+" : "-"; }
    // The lock is read before the completion callbacks run, so the entry shows the state the menu
    // was opened in, even if the callback changes it.
    void Opened(const std::string& menu) {
        journal.Write("menu", menu + (Module::UI::UIOstrelButton::Locked ? "(locked)" : ""));
    }
};

class RecordingHud : public Module::Core::RaceHudServices {
public:
    explicit RecordingHud(Journal& journal) : journal(journal) {}
    bool CounterShowing() override { return counterShowing; }
    // The callback is kept, not run, in contrast to the progression menus. The countdown ends when
    // the test calls the stored function, which lets it look at the state in between. The delay is
    // written by std::to_string, so 3 seconds appears as "3.000000".
    void OpenCounter(float delay, std::function<void()> onCounted) override {
        journal.Write("counter", std::to_string(delay));
        counted = std::move(onCounted);
    }
    bool IngameMenuOpen() override { return ingameMenuOpen; }
    void ShowIngameMenu() override { journal.Write("menu", "ingame"); }
    void IngameMenuUpdate(float deltaTime) override { hudUpdates.push_back(deltaTime); }
    // As with the mode's slow updates, delta and game time share an index, so the times of both
    // can be compared call by call.
    void IngameMenuSlowUpdate(float deltaTime) override {
        hudSlowUpdates.push_back(deltaTime);
        hudSlowUpdateTimes.push_back(engine::Time::GameTime());
    }
    bool LeaveMatchMenuOpen() override { return leaveMenuOpen; }
    // Opening also sets the flag that LeaveMatchMenuOpen reports, so the manager sees the menu as
    // open from then on. The fake has no closing call; a test that needs it closed resets the flag
    // itself.
    void DisplayLeaveMatchMenu(bool autoLeave) override {
        journal.Write("menu", autoLeave ? "leave-auto" : "leave");
        leaveMenuOpen = true;
    }
    void ShowPauseMenu() override { journal.Write("menu", "pause"); }

    Journal& journal;
    bool counterShowing = false;
    bool ingameMenuOpen = false;
    bool leaveMenuOpen = false;
    std::function<void()> counted;
    std::vector<float> hudUpdates;
    std::vector<float> hudSlowUpdates;
    std::vector<double> hudSlowUpdateTimes;
};

class RecordingPresentation : public Module::Core::RacePresentationServices {
public:
    explicit RecordingPresentation(Journal& journal) : journal(journal) {}
    bool GameCameraListening() override { return cameraListening; }
    void GameCameraPhaseChanged(Phase phase) override { journal.Write("camera", Module::Core::PhaseName(phase)); }
    void SetGarageEnvironmentVisible(bool visible) override {
        journal.Write("garage-look", visible ? "shown" : "hidden");
    }
    // The end callback runs inside the call, after the entry, so whatever it triggers is
    // journalled behind "car-unlock".
    void PlayMenuCameraCarUnlock(std::function<void()> end) override {
        journal.Write("camera", "car-unlock");
        end();
    }
    Journal& journal;
    bool cameraListening = true;
};

// The race's audio controller, as the cars' presentation hands it out.
class RecordingAudio : public Module::Cars::RaceAudioSeam {
public:
    explicit RecordingAudio(Journal& journal) : journal(journal) {}
    void OnGamePaused(bool paused) override { journal.Write("audio-paused", paused ? "true" : "false"); }
    Journal& journal;
};

class RecordingCarPresentation : public Module::Cars::CarPresentationServices {
public:
    explicit RecordingCarPresentation(RecordingAudio& audio) : audio(audio) {}
    Module::Cars::RaceAudioSeam* Audio() override { return &audio; }
    RecordingAudio& audio;
};

// The garage turntable, tagged as the game manager finds it.
class RecordingPlatform : public Module::Core::ICarPlatform {
public:
    Module::Cars::CarController* CreateCar(const Module::Cars::Car&, EnvironmentType) override { return nullptr; }
    // The journal pointer must be set by the test before this runs, because the platform is not
    // built with a reference as the other fakes are.
    void DestroyController() override { journal->Write("platform", "destroy-car"); }
    Journal* journal = nullptr;
};

// A booted game with a fresh data folder, a game manager in a scene of its own and recording fakes for every
// neighbour it calls. Frames are game frames.
class GameManagerFixture : public ::testing::Test {
protected:
    static float FrameTime() { return engine::GameFrame::Seconds(); }

    void SetUp() override {
        engine::Engine::Boot();
        // Removes the contents but keeps the folder itself. Without this, player data saved by one
        // test would be read by the next. The path comes from the engine's shared folder, so Boot
        // goes first.
        for (const auto& entry : std::filesystem::directory_iterator(engine::DataFolder::Shared().Path())) {
            std::filesystem::remove_all(entry.path());
        }
        // Gives each test the same starting time, so expiry and fire times can be computed
        // relative to it.
        UTCTime::SetTime(1'900'000'000);
        // The content's notice, dialog and car templates.
        Module::UI::RegisterUIComponents();
        Module::Cars::RegisterCarsComponents();
        Module::Core::InstallRaceServices();
        // Both handlers are added before the manager is created, so events raised during its
        // creation and first frame reach the journal too. A test that counts entries has to allow
        // for those.
        GameManager::OnGamePhaseChanged.Add(
            this, [this](Phase phase) { journal.Write("event", Module::Core::PhaseName(phase)); });
        // The event's flag is not recorded: the entry says "true" whatever was passed.
        GameManager::OnSceneChanged.Add(this, [this](bool) { journal.Write("scene-changed", "true"); });
        manager = &CreateManager("GameManager");
        // The start hooks run before the first frame.
        RunFrames(1);
    }
    void TearDown() override {
        // The current mode is usually the fixture's own member. Clearing the static pointer first
        // keeps the shutdown from reaching it and leaves no dangling pointer for the next test.
        Module::Core::RaceModeSeam::current = nullptr;
        engine::Engine::Shutdown();
        engine::StaticState::ResetAll();
    }

    // A manager with its UI root, as the template has it.
    static GameManager& CreateManager(const std::string& name) {
        // The UI root is attached beneath the object before the GameManager component is added, so
        // the hierarchy is complete when the component comes to life.
        engine::SceneObject& object = engine::SceneObject::Create(name);
        engine::SceneObject& root = engine::SceneObject::Create("UI Root");
        root.GetTransform().SetParent(&object.GetTransform(), false);
        root.AddComponent<engine::UIRoot>();
        return object.AddComponent<GameManager>();
    }
    static void RunFrames(int count) { engine::GameFrame::Run(count); }
    // Runs frames until the game time has advanced by the seconds.
    static void RunSeconds(double seconds) {
        // Half a frame is taken off so that rounding in the summed game time cannot cost an extra
        // frame. With frames of 0.02 s, RunSeconds(0.1) aims for 0.09 and stops after the fifth
        // frame at about 0.1; aiming for 0.1 exactly, a sum of 0.0999999 would run a sixth.
        const double end = engine::Time::GameTime() + seconds - FrameTime() / 2;
        while (engine::Time::GameTime() < end) {
            RunFrames(1);
        }
    }
    // Runs frames until the condition holds; false when it did not within the frames.
    static bool RunUntil(const std::function<bool()>& done, int maxFrames = 2000) {
        return engine::GameFrame::RunUntil(done, maxFrames);
    }

    // Puts the manager in a phase without the phase's work.
    void Enter(Phase phase) { manager->phase = phase; }

    // Declaration order matters from here on. The journal comes first because the fakes hold
    // references to it, and each slot follows the fake it installs. Members are destroyed in
    // reverse, so a slot goes before its fake and the journal goes last.
    Journal journal;
    RecordingMode mode{journal};
    RecordingOnline online{journal};
    RecordingProgression progression{journal};
    RecordingHud hud{journal};
    RecordingPresentation presentation{journal};
    RecordingFactory factory{mode};
    testing_support::ScopedService<Module::Core::RaceOnlineServices> onlineSlot{online};
    RecordingSilentCheck silentCheck{online};
    testing_support::ScopedService<UiOnlineServices> silentCheckSlot{silentCheck};
    testing_support::ScopedService<Module::Core::RaceProgressionServices> progressionSlot{progression};
    testing_support::ScopedService<Module::Core::RaceHudServices> hudSlot{hud};
    testing_support::ScopedService<Module::Core::RacePresentationServices> presentationSlot{presentation};
    RecordingAudio audio{journal};
    RecordingCarPresentation carPresentation{audio};
    testing_support::ScopedService<Module::Cars::CarPresentationServices> carPresentationSlot{carPresentation};
    testing_support::ScopedService<Module::Core::GameModeFactory> factorySlot{factory};
    RecordingModes modes{journal};
    testing_support::ScopedService<Module::Core::RaceModeServices> modesSlot{modes};
    // Null until SetUp has created the manager. The scene object holds the component, so the
    // fixture does not delete it.
    GameManager* manager = nullptr;
};

} // namespace game_manager_test
