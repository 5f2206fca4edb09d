/*
 * Checks how a mode's group of scene objects is switched on, hands out spawn points and reacts to
 * game phases up to the podium. Activate turns plain children on at once and the trigger child
 * after a delay, and from then on the group answers the static half-path and phase events, which
 * the tests raise by hand. The outcome is read from fakes that count calls or record requested
 * phases. A podium without a camera sequence leads straight to the menus; with one, the request
 * waits for the sequence's end callback. The last test covers a spawn point that waits until the
 * player's car exists.
 */
#include "race/track/ModeSceneObjects.h"
#include "cars/controller/CarController.h"
#include "cars/race/SpawnPlace.h"
#include "cars/services/GameManagerServices.h"
#include "cars/tracker/WaypointTracker.h"
#include "engine/core/Json.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "race/RaceComponents.h"
#include "race/flow/GameManager.h"
#include "race/flow/RaceEventModeSeam.h"
#include "race/flow/RaceModeSeam.h"
#include "race/racers/RaceFixture.h"
#include "race/racers/RacerPlayer.h"
#include "race/services/RaceHudServices.h"
#include "race/services/RacePresentationServices.h"
#include "race/track/PhaseRequests.h"
#include "race/track/Podium.h"
#include "race/track/Spawnpoint.h"
#include "support/LogCapture.h"
#include "support/ScopedService.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <vector>

using Module::Core::ModeSceneObjects;
using Module::Core::Phase;
using Module::Core::Podium;
using Module::Core::RaceModeSeam;
using Module::Core::Racer;
using Module::Core::RacerPlayer;
using Module::Core::Spawnpoint;

namespace {

// Plays the race mode behind both seams at once. It counts calls instead of storing a flag, so a
// test can tell one call from two.
class FakeMode : public RaceModeSeam, public Module::Core::RaceEventModeSeam {
public:
    std::vector<Racer*> Racers() override { return racers; }
    void PrepareInterstitial() override { ++interstitials; }
    void DestroyRival() override { ++rivalsDestroyed; }
    bool ConfettiActive() override { return confetti; }

    // Borrowed pointers: the racers a test lists here live elsewhere and must outlast their use.
    std::vector<Racer*> racers;
    int interstitials = 0;
    int rivalsDestroyed = 0;
    bool confetti = false;
};

class ModeSceneObjectsTest : public race_test::RaceFixture {
protected:
    void SetUp() override {
        RaceFixture::SetUp();
        // Registration lets InstantiateData build a component from its type name, which the spawn
        // point made from JSON depends on.
        Module::Core::RegisterRaceComponents();
        previousManager = Module::Core::GameManagerServices::Install(&manager);
        RaceModeSeam::current = &mode;
    }
    void TearDown() override {
        // The mode is cleared and the earlier manager put back while this fixture's members still
        // exist, so neither slot is left pointing at a dead object.
        RaceModeSeam::current = nullptr;
        Module::Core::GameManagerServices::Install(previousManager);
        RaceFixture::TearDown();
    }

    // A group with spawn points, a plain child, a trigger child and a finish banner, all switched off.
    ModeSceneObjects& MakeGroup(int spawnpointCount) {
        engine::SceneObject& root = engine::SceneObject::Create("ChampionshipObjects");
        root.SetTag("ChampionshipObjects");
        auto& group = root.AddComponent<ModeSceneObjects>();
        for (int i = 0; i < spawnpointCount; ++i) {
            engine::SceneObject& place = Child(root, "Spawnpoint_" + std::to_string(i));
            // Waypoint indices run from 1 while the names count from 0: Spawnpoint_0 carries wpInd
            // 1.
            place.AddComponent<Spawnpoint>().wpInd = i + 1;
        }
        plain = &Child(root, "Sign");
        trigger = &Child(root, "LapTrigger");
        // Apart from the name, this collider is all that sets the child apart from the plain sign,
        // and it makes the group hold the child back for the delay.
        trigger->AddComponent<engine::BoxCollider>();
        banner = &Child(root, "FinishBanner");
        banner->SetTag("Finish");
        banner->AddComponent<engine::MeshRenderer>();
        return group;
    }
    static engine::SceneObject& Child(engine::SceneObject& parent, const std::string& name) {
        engine::SceneObject& child = engine::SceneObject::Create(name);
        child.GetTransform().SetParent(&parent.GetTransform(), false);
        // Starting switched off means that a child found active later was switched on by the
        // group.
        child.SetActive(false);
        return child;
    }

    race_test::PhaseRequests manager;
    Module::Core::GameManagerServices* previousManager = nullptr;
    FakeMode mode;
    engine::SceneObject* plain = nullptr;
    engine::SceneObject* trigger = nullptr;
    engine::SceneObject* banner = nullptr;
};

TEST_F(ModeSceneObjectsTest, ActivationSwitchesChildrenOnAndTriggersAfterTheDelayOnce) {
    ModeSceneObjects& group = MakeGroup(2);
    group.Activate();
    EXPECT_TRUE(group.activated);
    EXPECT_TRUE(plain->ActiveSelf());
    EXPECT_FALSE(trigger->ActiveSelf());
    // The banner is hidden through its renderer and shown again at half path.
    EXPECT_FALSE(banner->GetComponent<engine::MeshRenderer>()->IsEnabled());

    RunSeconds(0.7f);
    EXPECT_TRUE(trigger->ActiveSelf());

    // A second activation changes nothing: no second delayed switch-on, no second half-path callback.
    trigger->SetActive(false);
    group.Activate();
    RunSeconds(0.7f);
    // The trigger was switched off by hand, so a second delayed switch-on would have made it
    // active again by now.
    EXPECT_FALSE(trigger->ActiveSelf());
    Module::Cars::CarController::OnHalfPathComplete.Invoke();
    // Had the second Activate subscribed again, this single event would have counted 2.
    EXPECT_EQ(mode.interstitials, 1);
    EXPECT_TRUE(banner->GetComponent<engine::MeshRenderer>()->IsEnabled());
}

TEST_F(ModeSceneObjectsTest, SpawnpointsAreHandedOutOnceEachThenTheErrorIsLogged) {
    ModeSceneObjects& group = MakeGroup(4);
    group.Activate();
    std::set<Spawnpoint*> handed;
    for (int i = 0; i < 4; ++i) {
        Spawnpoint* taken = group.GetSpawnpoint();
        ASSERT_NE(taken, nullptr);
        // insert reports false for a pointer already in the set, so four successes mean four
        // different points, in whatever order they were drawn.
        EXPECT_TRUE(handed.insert(taken).second);
    }
    testing_support::LogCapture log;
    // With all four taken, the fifth request gives null and a log entry instead of handing out a
    // point twice.
    EXPECT_EQ(group.GetSpawnpoint(), nullptr);
    EXPECT_TRUE(log.Contains("Spawnpoint kalmadi"));
}

TEST_F(ModeSceneObjectsTest, ASpawnpointFromDataStopsItsIntroAtItsOwnFinishLine) {
    const auto data = engine::ParseJson(R"({"name": "Spawnpoint_0", "position": [0, 0, -8],
        "components": [{"type": "Spawnpoint", "wpInd": 2, "introFinishLine": "IntroFinishLine"}],
        "children": [{"name": "IntroFinishLine", "position": [0, 0, 6]}]})");
    ASSERT_TRUE(data);
    Spawnpoint* spawnpoint = engine::InstantiateData(*data, nullptr, nullptr).GetComponent<Spawnpoint>();
    ASSERT_NE(spawnpoint, nullptr);
    const Module::Core::SpawnPlace place = spawnpoint->Place();
    ASSERT_TRUE(place.introFinishLine);
    // The child's position is relative to its parent: -8 + 6 = -2. Treated as a world position it
    // would be 6.
    EXPECT_EQ(place.introFinishLine->Position().z, -2.0f);
    EXPECT_EQ(spawnpoint->wpInd, 2);
}

TEST_F(ModeSceneObjectsTest, TheLastSpawnpointIsTakenWithoutARandomDraw) {
    ModeSceneObjects& group = MakeGroup(1);
    group.Activate();
    engine::Random::Shared().InitState(7);
    ASSERT_NE(group.GetSpawnpoint(), nullptr);
    // This draw equals the first one after reseeding only if GetSpawnpoint used up no random
    // number in between.
    const float next = engine::Random::Shared().Value();
    engine::Random::Shared().InitState(7);
    EXPECT_EQ(engine::Random::Shared().Value(), next);
}

TEST_F(ModeSceneObjectsTest, PhasesOfTheGameManagerActOnlyOnceActivatedAndWhileEnabled) {
    using Module::Core::GameManager;
    ModeSceneObjects& group = MakeGroup(1);
    // The group exists but is not activated, so the event must lead to no request.
    GameManager::OnGamePhaseChanged.Invoke(Phase::PODIUM);
    EXPECT_TRUE(manager.phases.empty());

    group.Activate();
    // Without a podium the game goes on to the menus.
    GameManager::OnGamePhaseChanged.Invoke(Phase::PODIUM);
    EXPECT_EQ(manager.phases, std::vector<Phase>{Phase::LOAD_MENU});

    group.SetEnabled(false);
    GameManager::OnGamePhaseChanged.Invoke(Phase::PODIUM);
    // The count stays at the one request made earlier, so a disabled group ignores the event.
    EXPECT_EQ(manager.phases.size(), 1U);

    group.SetEnabled(true);
    // The Ref turns false once the object is destroyed, whereas the raw banner pointer would be
    // left dangling.
    engine::Ref<engine::SceneObject> finish(banner);
    GameManager::OnGamePhaseChanged.Invoke(Phase::FINISH);
    // A frame is run first because the destruction need not be complete when the event returns.
    RunFrames(1);
    EXPECT_FALSE(finish);
}

TEST_F(ModeSceneObjectsTest, APodiumWithoutCameraSequenceGoesToTheMenusWithTheCarOnIt) {
    engine::SceneObject& stand = engine::SceneObject::Create("Podium");
    stand.AddComponent<Podium>();
    engine::SceneObject& place = Child(stand, Podium::SpawnpointName);
    // Switched off before the group is made, so Activate has to find an inactive podium and leave
    // it off until the podium phase.
    stand.SetActive(false);
    ModeSceneObjects& group = MakeGroup(1);
    group.Activate();
    ASSERT_TRUE(group.podium);
    EXPECT_FALSE(stand.ActiveSelf());

    mode.confetti = true;
    group.OnGamePhaseChanged(Phase::PODIUM);
    EXPECT_TRUE(stand.ActiveSelf());
    // The podium's spawn point is its child with the name SpawnpointName, found by the time the
    // phase has been handled.
    EXPECT_EQ(group.podium->spawnpoint.Get(), &place.GetTransform());
    EXPECT_EQ(mode.rivalsDestroyed, 1);
    EXPECT_EQ(manager.phases, std::vector<Phase>{Phase::LOAD_MENU});
}

// A race presentation whose podium has a camera sequence, finished when the test says.
class PodiumPresentation : public Module::Core::RacePresentationServices {
public:
    bool PlayPodiumSequence(engine::SceneObject&, std::function<void()> onComplete) override {
        sequenceEnd = std::move(onComplete);
        // True says that a sequence is playing, so the group waits for the callback instead of
        // going to the menus at once.
        return true;
    }
    void PodiumMusic() override { ++music; }
    std::function<void()> sequenceEnd;
    int music = 0;
};

// Counts closings of the finish menu, which the end of the podium sequence must bring about.
class FinishMenuHud : public Module::Core::RaceHudServices {
public:
    void CloseFinishMenu() override { ++closed; }
    int closed = 0;
};

TEST_F(ModeSceneObjectsTest, APodiumSequencePlaysTheMusicAfterASecondAndEndsInTheMenus) {
    // The services are declared before the slots that refer to them. Locals are destroyed in
    // reverse order, so the slots go first, while both services still exist.
    PodiumPresentation presentation;
    FinishMenuHud hud;
    testing_support::ScopedService<Module::Core::RacePresentationServices> presentationSlot{presentation};
    testing_support::ScopedService<Module::Core::RaceHudServices> hudSlot{hud};
    engine::SceneObject& stand = engine::SceneObject::Create("Podium");
    stand.AddComponent<Podium>();
    ModeSceneObjects& group = MakeGroup(1);
    group.Activate();
    group.OnGamePhaseChanged(Phase::PODIUM);
    // Silent after 0.9 seconds and played once after 1.1: the two checks bracket the one-second
    // delay.
    RunSeconds(0.9f);
    EXPECT_EQ(presentation.music, 0);
    RunSeconds(0.2f);
    EXPECT_EQ(presentation.music, 1);
    // Over a second into the sequence no menu request may have gone out, since that belongs to its
    // end.
    EXPECT_TRUE(manager.phases.empty());

    // Calling an empty std::function throws, so the test stops here if no callback was handed
    // over.
    ASSERT_TRUE(presentation.sequenceEnd);
    presentation.sequenceEnd();
    EXPECT_EQ(hud.closed, 1);
    EXPECT_EQ(manager.phases, std::vector<Phase>{Phase::LOAD_MENU});
}

TEST_F(ModeSceneObjectsTest, ASpawnpointWaitsForThePlayersCarBeforeSettingTheWaypoint) {
    RacerPlayer& player = RacerPlayer::Current();
    mode.racers = {&player};
    engine::SceneObject& place = engine::SceneObject::Create("Spawnpoint_0");
    place.AddComponent<Spawnpoint>().wpInd = 4;
    // The player has no controller yet, and the spawn point has to get through these frames
    // without one.
    RunFrames(3);
    EXPECT_FALSE(player.controller);

    player.car = Module::Cars::CarDB::GetCar(ClassicCarId);
    player.SetRacerData();
    // The controller exists after this call, which needs the car and the racer data set above.
    player.PrepareForGame(Module::Core::SpawnPlace{});
    ASSERT_TRUE(player.controller);
    ASSERT_TRUE(player.controller->WP_Tracker);
    // These frames let the waiting spawn point notice the tracker and pass on its wpInd of 4.
    RunFrames(2);
    EXPECT_EQ(player.controller->WP_Tracker->SpawnWayIndex(), 4);
}

} // namespace
