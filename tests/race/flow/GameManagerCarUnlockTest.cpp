/*
 * Checks what follows when cars are unlocked: a notice for each in turn with the buttons locked,
 * then the garage opening, and the menu step shown before a caller's callback runs. The tests run
 * frames until a condition holds and then compare entries of the fixture's journal, where the
 * recording services write text of the form who:what@suffix. The button lock is static state
 * shared by the whole menu, so each way out of the sequence has to release it.
 */
#include "GameManagerFixture.h"

#include "cars/catalogue/CarCatalogueService.h"
#include "cars/catalogue/CarDB.h"
#include "engine/core/SceneManager.h"
#include "engine/resources/Resources.h"
#include "ui/localization/Strings.h"
#include "ui/menus/IngameAssets.h"
#include "ui/overlays/Notify.h"
#include "ui/services/GarageServices.h"
#include "ui/widgets/UIOstrelButton.h"
#include "ui/widgets/UIOstrelLabel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace game_manager_test {
namespace {

using Module::UI::Notify;
using Module::UI::UIOstrelButton;

class RecordingGarage : public UiGarageServices {
public:
    explicit RecordingGarage(Journal& journal) : journal(journal) {}
    void OpenGarageInBackground(Module::Cars::CarGroup group) override {
        journal.Write("garage", std::to_string(static_cast<int>(group)));
    }
    Journal& journal;
};

class CarUnlockTest : public GameManagerFixture {
protected:
    void SetUp() override {
        GameManagerFixture::SetUp();
        // The catalogue has to be installed before a test looks up a car by id.
        Module::Cars::CarCatalogueService::Install();
        // The notice of the menu scene.
        engine::SceneManager::SetActiveScene(
            engine::SceneManager::CreateScene(engine::SceneManager::SceneNameAt(GameManager::MenuSceneIndex)));
    }
    // Dereferences the lookup directly, so the id must be one that the catalogue knows.
    static Module::Cars::Car& Car(std::int32_t id) { return *Module::Cars::CarDB::GetCar(id); }
    // Compares whole entries, including the part from the @ on, unlike the lookup by writer below.
    bool Logged(const std::string& entry) const {
        return std::find(journal.entries.begin(), journal.entries.end(), entry) != journal.entries.end();
    }
    std::vector<std::string> Entries(const std::string& who) const {
        std::vector<std::string> found;
        for (const std::string& entry : journal.entries) {
            if (entry.starts_with(who + ":")) {
                // Cuts the entry at the @, so the expected texts need not name the suffix.
                found.push_back(entry.substr(0, entry.find('@')));
            }
        }
        return found;
    }

    RecordingGarage garage{journal};
    // Declared after the garage, so it is destroyed first and the service slot never refers to a
    // dead recorder.
    testing_support::ScopedService<UiGarageServices> garageSlot{garage};
};

TEST_F(CarUnlockTest, CarsUnlockedTogetherAreShownInTurnWithButtonsLockedThenTheGarageOpensOnTheFirstsGroup) {
    const std::vector<Module::Cars::Car*> cars{&Car(30001), &Car(10001), &Car(30002)};
    manager->PlayCarsUnlockSequence(cars, 0);
    std::vector<std::string> notices;
    bool lockedThroughout = true;
    // The condition also does the sampling: on each call it notes a notice text that differs from
    // the last one noted. Two neighbouring cars with the same text would be noted once, so the
    // cars here need different models.
    ASSERT_TRUE(RunUntil(
        [&] {
            if (const Notify* notice = Notify::current();
                notice != nullptr && (notices.empty() || notices.back() != notice->positiveMsg->Text())) {
                notices.push_back(notice->positiveMsg->Text());
            }
            // The lock is checked only until the garage entry appears, since the buttons may be
            // free again by the time that entry is seen.
            if (!Logged("garage:" + std::to_string(static_cast<int>(cars[0]->group)) + "@NOT_SET")) {
                lockedThroughout = lockedThroughout && UIOstrelButton::Locked;
                return false;
            }
            return true;
        },
        900));
    EXPECT_TRUE(lockedThroughout);
    EXPECT_FALSE(UIOstrelButton::Locked);
    // One camera entry for each car shown.
    EXPECT_EQ(Entries("camera").size(), 3u);
    std::vector<std::string> expected;
    for (const Module::Cars::Car* car : cars) {
        expected.push_back(Strings::LocalizeFormat("Notify.Msg.CarUnlock", car->model));
    }
    EXPECT_EQ(notices, expected);
}

struct RewardStepCase {
    int queuedPacks;
    std::vector<std::string> shownBeforeTheCaller;
};

class RewardStepTest : public CarUnlockTest, public ::testing::WithParamInterface<RewardStepCase> {};

TEST_P(RewardStepTest, TheGarageLevelUpOrTheRewardsAreShownBeforeTheCallerIsTold) {
    modes.packs = GetParam().queuedPacks;
    // An unlock's garage points complete a garage level.
    bool told = false;
    // The callback captures locals by reference, so the test has to wait for it before it returns.
    manager->UnlockCarWithSequence(Car(30001), [&] {
        journal.Write("caller", "told");
        told = true;
    });
    ASSERT_TRUE(RunUntil([&] { return told; }, 300));
    std::vector<std::string> expected = GetParam().shownBeforeTheCaller;
    expected.push_back("caller:told");
    std::vector<std::string> seen = Entries("menu");
    seen.push_back("caller:told");
    EXPECT_EQ(seen, expected);
}

// A queued pack changes which step is shown: with none the level-up comes, with one the rewards
// come in its place.
INSTANTIATE_TEST_SUITE_P(WithAndWithoutRewards, RewardStepTest,
                         ::testing::Values(RewardStepCase{0, {"menu:garage-level-up"}},
                                           RewardStepCase{1, {"menu:rewards+"}}));

TEST_F(CarUnlockTest, AnEmptyListOnlyReleasesTheButtons) {
    // Locked by hand first, so that the release can be seen at all; an empty list must write
    // nothing to the journal either.
    UIOstrelButton::Locked = true;
    manager->PlayCarsUnlockSequence({}, 0);
    EXPECT_FALSE(UIOstrelButton::Locked);
    EXPECT_TRUE(journal.entries.empty());
}

TEST_F(CarUnlockTest, ANoticeThatCannotBeShownStopsTheChainAndReleasesTheButtons) {
    // A race scene's table without a notice template.
    engine::SceneManager::SetActiveScene(engine::SceneManager::CreateScene("SomeTrack"));
    // The freshly made table holds no notice template, which is what makes showing the first
    // notice fail.
    engine::Resources::Adopt<Module::UI::IngameAssets>(Module::UI::IngameAssets::assetName,
                                                       std::make_unique<Module::UI::IngameAssets>());
    manager->PlayCarsUnlockSequence({&Car(30001), &Car(30002)}, 0);
    RunFrames(60);
    EXPECT_FALSE(UIOstrelButton::Locked);
    // Two cars were asked for, but one camera entry shows that the chain ended at the first, and
    // the garage was not opened either.
    EXPECT_EQ(Entries("camera").size(), 1u);
    EXPECT_TRUE(Entries("garage").empty());
}

} // namespace
} // namespace game_manager_test
