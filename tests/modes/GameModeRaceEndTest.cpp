/*
 * Drives a mode into its finish and reward phases and checks what that leaves behind: experience,
 * queued trophies, a jingle, advert requests, the reward sequence and the rating counter. Service
 * doubles record the calls they receive, and the fixture installs them around a mode that is
 * already running a championship race. The tests walk tables of cases on the same mode and player
 * data, so a case either clears what the one before it left or measures a difference.
 */
#include "data/PlayerDB.h"
#include "data/records/PlayerInventoryData.h"
#include "data/records/PlayerMiscData.h"
#include "data/records/PlayerProfileData.h"
#include "data/records/PlayerSettingsData.h"
#include "data/settings/DefaultSettings.h"
#include "engine/time/GameFrame.h"
#include "modes/GameMode.h"
#include "modes/ModesFixture.h"
#include "modes/collections/TrophySet.h"
#include "modes/extra/Avatars.h"
#include "modes/rewards/CollectionReward.h"
#include "modes/rewards/RewardPack.h"
#include "modes/rewards/Rewards.h"
#include "modes/services/ModesPresentationServices.h"
#include "modes/services/ModesStoreServices.h"
#include "race/racers/RacerPlayer.h"
#include "race/services/RaceProgressionServices.h"
#include "race/types/GameType.h"
#include "support/ScopedService.h"
#include "ui/services/PresentationServices.h"
#include "ui/services/StoreServices.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using Module::Core::Phase;
using Module::Core::RaceResult;
using Module::Core::Rewards;

namespace {

// A mode whose race end runs as the base has it, with the steps a test looks at opened up.
class FinishingMode : public modes_test::ProbeMode {
public:
    using GameMode::FuelAdvertHalf;
    void SetPositionBonus(int xp) { positionBonusXP = xp; }
    void SetResult(RaceResult result) { raceResult = result; }
    // Counts instead of running the base step, so a test sees that the end was reached without
    // anything that would follow from it.
    void OnRewardSequenceFinish() override { ++sequenceEnds; }
    // Answers from a flag, so a case can turn the tutorial on without touching the race type.
    bool IsTutorial() const override { return tutorial; }

    int sequenceEnds = 0;
    bool tutorial = false;
};

class Jingles : public Module::Core::ModesPresentationServices {
public:
    // Keeps one entry per call. An empty list therefore means silence, which differs from a single
    // false, the losing jingle.
    void PlayFinishAudio(bool positive) override { played.push_back(positive); }
    std::vector<bool> played;
};

class AudioController : public UiPresentationServices {
public:
    bool AudioControllerExists() override { return exists; }
    bool exists = true;
};

class Adverts : public UiStoreServices {
public:
    void LoadRewardedAd(AdPlacement placement, bool) override { rewarded.push_back(placement); }
    std::vector<AdPlacement> rewarded;
};

class Interstitials : public Module::Core::ModesStoreServices {
public:
    void LoadRewardedInterstitialAd(AdPlacement placement) override { loaded.push_back(placement); }
    std::vector<AdPlacement> loaded;
};

class Sequences : public Module::Core::RaceProgressionServices {
public:
    // The listener is not called back, so an opened sequence never finishes here and sequenceEnds
    // stays at 0.
    void OpenRewardSequence(Module::Core::IRewardSequenceListener&, bool, bool) override { ++opened; }
    int opened = 0;
};

class GameModeRaceEndTest : public modes_test::ModesFixture {
protected:
    // The mode becomes current before it runs, and the queue is emptied last so that every test
    // starts without rewards, whatever the steps before have queued.
    void SetUp() override {
        ModesFixture::SetUp();
        Module::Core::GameMode::current = &finishing;
        finishing.Run(&Type("GameType_Championship"));
        Rewards::Clear();
    }
    void Finish() { finishing.SetGamePhase(Phase::FINISH); }
    // Counts the rewards in all queued packs that are collection rewards for this trophy. Other
    // kinds of reward fail the cast and add nothing, and a null trophy gives 0.
    static int QueuedTrophies(const Module::Collections::Trophy* trophy) {
        int count = 0;
        for (const auto& pack : Rewards::Current().Packs()) {
            // A pack may carry no reward list; it is then walked as an empty one, through a static
            // vector that outlives the loop.
            for (const auto& reward : pack->rewards ? *pack->rewards : NoRewards) {
                const auto* won = dynamic_cast<const Module::Core::CollectionReward*>(reward.get());
                count += won && trophy && won->collectionId == trophy->id ? 1 : 0;
            }
        }
        return count;
    }
    static inline const std::vector<std::shared_ptr<Module::Core::Reward>> NoRewards;

    FinishingMode finishing;
    Jingles jingles;
    AudioController audio;
    Adverts adverts;
    Interstitials interstitials;
    Sequences sequences;
    // The doubles are declared above their installations on purpose. Members are destroyed in
    // reverse order, so each installation ends while the double it was given still exists.
    testing_support::ScopedService<Module::Core::ModesPresentationServices> installedJingles{jingles};
    testing_support::ScopedService<UiPresentationServices> installedAudio{audio};
    testing_support::ScopedService<UiStoreServices> installedAdverts{adverts};
    testing_support::ScopedService<Module::Core::ModesStoreServices> installedInterstitials{interstitials};
    testing_support::ScopedService<Module::Core::RaceProgressionServices> installedSequences{sequences};
};

TEST_F(GameModeRaceEndTest, TheRacesExperienceIsMultipliedAndThePositionBonusComesOnTop) {
    const struct {
        int playerXP;
        int typeXP;
        float multiplier;
        int bonus;
        // The player's and the type's experience are summed, multiplied, cut to a whole number,
        // and only then is the bonus added. So 101 x 1.5 = 151.5 gives 151, and with a bonus of
        // 100 it gives 251, not the 301 that multiplying the bonus too would give. A multiplier of
        // 0 counts as 1: 60 + 41 stays 101.
        int gained;
    } cases[] = {{101, 0, 1.5f, 0, 151}, {101, 0, 1.5f, 100, 251}, {60, 41, 0.0f, 0, 101}, {0, 0, 2.0f, 100, 100}};
    for (const auto& c : cases) {
        Module::Core::RacerPlayer::Current().totalXP = c.playerXP;
        finishing.CurrentGameType()->xp = c.typeXP;
        finishing.CurrentGameType()->xpMultiplier = c.multiplier;
        finishing.SetPositionBonus(c.bonus);
        // Experience piles up from case to case, so the gain is measured from the value just
        // before this finish.
        const std::int64_t before = PlayerDB::User().xp;
        Finish();
        EXPECT_EQ(finishing.totalGainedXP, c.gained) << c.playerXP << " x " << c.multiplier << " + " << c.bonus;
        EXPECT_EQ(PlayerDB::User().xp, before + c.gained);
    }
}

TEST_F(GameModeRaceEndTest, EachNewLevelQueuesItsTrophyGoldOnTensAndHighlightsTheAvatarsItOpens) {
    const Module::Collections::TrophySet& trophies = Module::Collections::TrophySet::Instance();
    const struct {
        int from;
        int to;
        int silver;
        int gold;
    } cases[] = {{9, 12, 2, 1}, {10, 11, 1, 0}, {5, 5, 0, 0}};
    for (const auto& c : cases) {
        Rewards::Clear();
        PlayerProfileData& profile = PlayerDB::User();
        // The avatar check below is exact both ways, so highlights from the case before have to be
        // gone first.
        profile.AvatarsHighlighted();
        profile.xp = DefaultSettings::GetXpRamp(c.from);
        // With the stored level at 0, Level() still has to answer c.from, which it can only get
        // from the experience set above.
        profile.SetLevel(0);
        ASSERT_EQ(profile.Level(), c.from);
        // The gain is the distance between two steps of the ramp at a multiplier of 1, so the
        // finish lands right on the threshold of c.to.
        Module::Core::RacerPlayer::Current().totalXP =
            static_cast<int>(DefaultSettings::GetXpRamp(c.to) - DefaultSettings::GetXpRamp(c.from));
        finishing.CurrentGameType()->xpMultiplier = 1.0f;
        Finish();
        EXPECT_EQ(PlayerDB::User().Level(), c.to);
        EXPECT_EQ(finishing.isLevelUp, c.to > c.from);
        EXPECT_EQ(QueuedTrophies(trophies.LevelUpTrophySilver()), c.silver) << c.from << " -> " << c.to;
        EXPECT_EQ(QueuedTrophies(trophies.LevelUpTrophyGold()), c.gold) << c.from << " -> " << c.to;
        for (const auto& avatar : Module::Core::Extra::Avatars::Instance().avatars) {
            // The lower bound is exclusive and the upper inclusive: from 9 to 12, a limit of 9 is
            // not highlighted and a limit of 12 is.
            EXPECT_EQ(profile.ShouldHighlightAvatar(avatar->Id),
                      avatar->levelLimit > c.from && avatar->levelLimit <= c.to)
                << "avatar " << avatar->Id << " of level " << avatar->levelLimit << ", " << c.from << " -> " << c.to;
        }
    }
}

TEST_F(GameModeRaceEndTest, TheJingleIsTheWinningOneUnlessTheRaceIsLostOutsideTheTutorial) {
    const struct {
        RaceResult result;
        bool tutorial;
        bool music;
        bool controller;
        // No value means that no jingle may play, which is the case when either the music is off
        // or the audio controller is missing. A draw counts as positive, and so does a loss in the
        // tutorial.
        std::optional<bool> positive;
    } cases[] = {
        {RaceResult::Win, false, true, true, true},   {RaceResult::Draw, false, true, true, true},
        {RaceResult::Lost, false, true, true, false}, {RaceResult::Lost, true, true, true, true},
        {RaceResult::Win, false, false, true, {}},    {RaceResult::Win, false, true, false, {}},
    };
    for (const auto& c : cases) {
        jingles.played.clear();
        PlayerDB::Settings().music = c.music;
        audio.exists = c.controller;
        finishing.tutorial = c.tutorial;
        finishing.SetResult(c.result);
        Finish();
        const std::vector<bool> expected = c.positive ? std::vector<bool>{*c.positive} : std::vector<bool>{};
        EXPECT_EQ(jingles.played, expected) << static_cast<int>(c.result) << " tutorial " << c.tutorial;
    }
}

TEST_F(GameModeRaceEndTest, HalfATankIsRoundedHalfToEven) {
    const struct {
        int capacity;
        int half;
    } cases[] = {{7, 4}, {9, 4}, {13, 6}, {6, 3}};
    for (const auto& c : cases) {
        EXPECT_EQ(FinishingMode::FuelAdvertHalf(c.capacity), c.half) << c.capacity;
    }
}

TEST_F(GameModeRaceEndTest, ASecondAfterTheFinishHalfATankPreloadsTheFuelAdvertAndAnEmptyOneTheInterstitial) {
    const struct {
        int fuel;
        std::vector<AdPlacement> rewarded;
        std::vector<AdPlacement> interstitial;
    } cases[] = {{3, {AdPlacement::Fuel}, {}}, {0, {}, {AdPlacement::Fuel}}, {2, {}, {}}};
    PlayerInventoryData& inventory = PlayerDB::Inventory();
    inventory.SetFullFuelCapacity(6);
    for (const auto& c : cases) {
        adverts.rewarded.clear();
        interstitials.loaded.clear();
        inventory.SetFuel(c.fuel);
        Finish();
        engine::GameFrame::Run(engine::GameFrame::In(0.5f));
        EXPECT_TRUE(adverts.rewarded.empty() && interstitials.loaded.empty()) << "nothing before the second is up";
        // Brings the time since the finish to 1.1 s, past the one second mark, so this case's
        // request has been made before the next case clears the lists.
        engine::GameFrame::Run(engine::GameFrame::In(0.6f));
        EXPECT_EQ(adverts.rewarded, c.rewarded) << c.fuel;
        EXPECT_EQ(interstitials.loaded, c.interstitial) << c.fuel;
    }
}

TEST_F(GameModeRaceEndTest, WithNothingToShowTheRewardSequenceIsSkippedToItsEnd) {
    const struct {
        int gainedXP;
        bool queued;
        int opened;
    } cases[] = {{0, false, 0}, {1, false, 1}, {0, true, 1}};
    for (const auto& c : cases) {
        Rewards::Clear();
        if (c.queued) {
            Rewards::EnqueueSpins(4);
        }
        // Set by hand because the rewards phase is entered without a finish that would work the
        // gain out.
        finishing.totalGainedXP = c.gainedXP;
        sequences.opened = 0;
        finishing.sequenceEnds = 0;
        finishing.SetGamePhase(Phase::GAME_OVER_REWARDS);
        EXPECT_EQ(sequences.opened, c.opened) << c.gainedXP << " xp, queued " << c.queued;
        EXPECT_EQ(finishing.sequenceEnds, 1 - c.opened);
    }
}

TEST_F(GameModeRaceEndTest, TheRateUsCounterCountsRacesOutsideTheTutorialUntilThePlayerHasRated) {
    const struct {
        bool tutorial;
        std::uint8_t stars;
        int counted;
    } cases[] = {{false, 0, 1}, {true, 0, 0}, {false, 4, 0}};
    for (const auto& c : cases) {
        finishing.tutorial = c.tutorial;
        PlayerDB::Misc().feedbackStars = c.stars;
        // The counter is static and keeps growing over the cases, so only the difference is
        // compared.
        const int before = PlayerMiscData::rateCounter;
        Finish();
        // The unary plus promotes the 8-bit star count to int; streamed as it is, it would print
        // as a character.
        EXPECT_EQ(PlayerMiscData::rateCounter - before, c.counted) << "tutorial " << c.tutorial << ", " << +c.stars;
    }
}

} // namespace
