/*
 * Checks that the reward queue survives a save and a load. Packs are queued, their stored JSON is
 * compared with a hand-written tree, and the player data is then saved, flushed and loaded again.
 * The next call of Rewards::Current() rebuilds the packs from that JSON, choosing each class by
 * its "$type" and dropping, with a warning, entries it can't read. Listeners are not part of the
 * stored form, so reloaded packs have none.
 */
#include "modes/rewards/RewardSaveForm.h"
#include "data/records/PlayerDataContainer.h"
#include "modes/collections/CarPart.h"
#include "modes/rewards/AvatarReward.h"
#include "modes/rewards/CarPosterReward.h"
#include "modes/rewards/CollectionReward.h"
#include "modes/rewards/DoubleGiftBox.h"
#include "modes/rewards/GiftBoxPack.h"
#include "modes/rewards/PosterPack.h"
#include "modes/rewards/RewardsFixture.h"
#include "modes/rewards/SpinReward.h"
#include "support/LogCapture.h"
#include "support/SameJsonTree.h"

#include <gtest/gtest.h>

#include <typeinfo>

namespace {

using namespace Module::Core;
using engine::Json;
using modes_test::CountingListener;

class RewardSaveFormTest : public modes_test::RewardsFixture {
protected:
    void SetUp() override {
        // The base fixture is set up first, and the load then runs on top of it under the same
        // name that SaveAndReload uses.
        RewardsFixture::SetUp();
        PlayerDB::Load("test@Rewards");
    }

    // The queue as written to the save file and read back by a new load.
    static void SaveAndReload() {
        // A failed ASSERT leaves only this helper and the calling test goes on, so later failures
        // in a test may merely follow from one here.
        ASSERT_EQ(PlayerDB::Save(false, "Save@PlayerDB"), PlayerDB::Error::None);
        ASSERT_EQ(PlayerDB::Flush("Save@PlayerDB"), PlayerDB::Error::None);
        PlayerDB::Load("test@Rewards");
        ASSERT_TRUE(PlayerDB::DataLoaded());
    }

    static Json StoredPacks() {
        // This reads the player's record and not the live pack objects, so it shows what would be
        // saved. The packs are copied into one array that can be compared and dumped.
        const auto& packs = PlayerDB::Rewards().rewardSequence.rewardPacks;
        return Json(std::vector<Json>(packs.begin(), packs.end()));
    }
};

Json Cash(std::int32_t value, std::int32_t premium) {
    // Type 0 is the stored number of FundType::Cash.
    return {{"type", 0}, {"value", value}, {"premiumValue", premium}, {"debt", 0}, {"pdebt", 0}};
}

// One pack and one reward of every class, in the stored form.
const Json& EveryClass() {
    // The order is that of EnqueueEveryClass, and the tests compare by index, so both have to
    // change together. The two inner boxes of a double box carry no "$type", unlike packs and
    // rewards in a list. A box without rewards is stored with null, not with an empty array.
    static const Json stored = Json::array({
        {{"$type", "Module.Core.RewardPack"},
         {"carId", 0},
         {"rewards",
          Json::array({{{"$type", "Module.Core.CurrencyReward"},
                        {"carId", 0},
                        {"location", "career_go"},
                        {"currency", Cash(0, 150)},
                        {"eventId", 0},
                        {"eventExpTime", 0},
                        {"seasonInd", 1},
                        {"eventInd", 2}},
                       {{"$type", "Module.Core.SpinReward"}, {"carId", 0}, {"location", ""}, {"value", 3}}})}},
        {{"$type", "Module.Core.GiftBoxPack"},
         {"carId", 0},
         {"type", 1},
         {"rewards",
          Json::array({{{"$type", "Module.Core.AvatarReward"}, {"carId", 0}, {"location", ""}, {"avatarId", 9}},
                       {{"$type", "Module.Core.CollectionReward"},
                        {"carId", 0},
                        {"location", "bonus_game_over"},
                        {"collectionId", 104},
                        {"isTrophy", false}}})}},
        {{"$type", "Module.Core.DoubleGiftBox"},
         {"carId", 0},
         {"rewards", nullptr},
         {"regular",
          {{"carId", 0},
           {"type", 0},
           {"rewards", Json::array({{{"$type", "Module.Core.CurrencyReward"},
                                     {"carId", 30001},
                                     {"location", "vs_game_over"},
                                     {"currency", Cash(1000, 0)},
                                     {"eventId", 0},
                                     {"eventExpTime", 0},
                                     {"seasonInd", -1},
                                     {"eventInd", -1}}})}}},
         {"premium", {{"carId", 0}, {"type", 3}, {"rewards", nullptr}}}},
        {{"$type", "Module.Core.PosterPack"},
         {"carId", 30001},
         {"rewards", Json::array({{{"$type", "Module.Core.CarPosterReward"},
                                   {"carId", 30001},
                                   {"location", "lucky_time_vs"},
                                   {"partIndex", 4}}})}},
    });
    return stored;
}

void EnqueueEveryClass(IRewardPackListener* listener) {
    // A career reward with a premium amount drops its plain one, so 100 and 150 are stored as
    // value 0 and premiumValue 150.
    auto pack = RewardPack::Create(
        CurrencyReward::CreateForCareer(Currency(FundType::Cash, 100, 150), "career_go", 1, 2), listener);
    pack->Add(SpinReward::Create(3));
    Rewards::Enqueue(pack);
    auto box = GiftBoxPack::CreateFreeBox(AvatarReward::Create(9), nullptr, nullptr);
    Module::Collections::CarPart part;
    part.id = 104;
    box->Add(CollectionReward::Create(part, "bonus_game_over"));
    // The free box was created from rewards alone, so its listener is set by hand before it is
    // queued.
    box->listener = listener;
    Rewards::Enqueue(box);
    // This overload takes finished boxes. The car id 30001 ends up on the currency reward, while
    // the box itself keeps 0.
    Rewards::Enqueue(DoubleGiftBox::Create(
        GiftBoxPack::CreatePrizeBox({Currency(FundType::Cash, 1000)}, "vs_game_over", 30001, listener),
        GiftBoxPack::CreatePremiumBox()));
    auto poster = std::make_shared<PosterPack>();
    // The id is set before the part is added, because the part's reward is expected to carry the
    // car of its pack.
    poster->carId = 30001;
    poster->AddPosterPart(4, "lucky_time_vs");
    Rewards::Enqueue(poster);
}

TEST_F(RewardSaveFormTest, EveryPackAndRewardClassIsSavedByItsFieldsAndClassAndReadBackInOrder) {
    CountingListener listener;
    EnqueueEveryClass(&listener);
    // The stored form is already complete after queueing, before any save.
    EXPECT_TRUE(SameJsonTree(StoredPacks(), EveryClass())) << StoredPacks().dump(1);

    SaveAndReload();

    Rewards& queue = Rewards::Current();
    ASSERT_EQ(queue.Count(), 4);
    // typeid of the dereferenced pointer gives the exact class. A dynamic_cast to RewardPack would
    // also accept a gift box and so miss a wrong choice of class.
    EXPECT_EQ(typeid(*queue.Packs()[0]), typeid(RewardPack));
    EXPECT_EQ(typeid(*queue.Packs()[1]), typeid(GiftBoxPack));
    EXPECT_EQ(typeid(*queue.Packs()[2]), typeid(DoubleGiftBox));
    EXPECT_EQ(typeid(*queue.Packs()[3]), typeid(PosterPack));
    EXPECT_EQ(typeid(*(*queue.Packs()[1]->rewards)[0]), typeid(AvatarReward));
    EXPECT_EQ(typeid(*(*queue.Packs()[1]->rewards)[1]), typeid(CollectionReward));
    for (std::size_t i = 0; i < queue.Packs().size(); ++i) {
        // Writing the loaded pack again has to give the same tree, which shows that no field was
        // lost on the way in.
        EXPECT_EQ(RewardSaveForm::Write(*queue.Packs()[i]), EveryClass()[i]);
        EXPECT_EQ(queue.Packs()[i]->listener, nullptr);
    }

    // The listener was attached to packs of the old queue, so claiming the reloaded ones must not
    // reach it.
    Rewards::ClaimInBackground();
    EXPECT_TRUE(listener.told.empty());
}

TEST_F(RewardSaveFormTest, UnknownClassesAndMalformedEntriesAreDroppedAndLoggedAndTheRestLoads) {
    Json stored = EveryClass();
    // The three insertions go to indices 1 to 3, so index 0 is still the plain pack that gets the
    // extra rewards below. The list grows from four packs to eight, of which four are bad.
    stored.insert(stored.begin() + 1, Json{{"$type", "System.Diagnostics.Process"}, {"carId", 0}});
    stored.insert(stored.begin() + 2, Json{{"$type", "Module.Core.RewardPack"}, {"carId", "seven"}});
    stored.insert(stored.begin() + 3, Json(5));
    stored.push_back({{"rewards", Json::array()}});
    stored[0]["rewards"].push_back({{"$type", "Module.Core.LootReward"}});
    // A fraction is no valid spin count and drops the reward, whereas a missing value, as in the
    // next line, only means 0.
    stored[0]["rewards"].push_back({{"$type", "Module.Core.SpinReward"}, {"value", 2.5}});
    stored[0]["rewards"].push_back({{"$type", "Module.Core.SpinReward"}});
    PlayerDB::Rewards().rewardSequence.rewardPacks.assign(stored.begin(), stored.end());
    SaveAndReload();

    // The capture has to exist before Current() is called, since the stored packs are read, and
    // the warnings written, in that call.
    testing_support::LogCapture log;
    Rewards& queue = Rewards::Current();

    ASSERT_EQ(queue.Count(), 4);
    // Two original rewards and the spin reward without a value remain out of five.
    EXPECT_EQ(queue.Packs()[0]->RewardsNum(), 3);
    auto spins = std::dynamic_pointer_cast<SpinReward>((*queue.Packs()[0]->rewards)[2]);
    ASSERT_NE(spins, nullptr);
    EXPECT_EQ(spins->value, 0);
    EXPECT_EQ(spins->carId, 0);
    EXPECT_TRUE(log.Contains("\"System.Diagnostics.Process\""));
    EXPECT_TRUE(log.Contains("\"Module.Core.LootReward\""));
    EXPECT_TRUE(log.Contains("no class"));
    EXPECT_TRUE(log.Contains("a stored number"));
    // Four dropped packs and two dropped rewards make six warnings.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 6);
    // What was dropped is gone from the stored queue too.
    EXPECT_EQ(PlayerDB::Rewards().rewardSequence.rewardPacks.size(), 4u);
    EXPECT_EQ(StoredPacks()[1], EveryClass()[1]);
}

TEST_F(RewardSaveFormTest, StoredDefaultsFillMissingFields) {
    PlayerDB::Rewards().rewardSequence.rewardPacks = {
        {{"$type", "Module.Core.RewardPack"},
         {"rewards", Json::array({{{"$type", "Module.Core.CurrencyReward"}, {"currency", Cash(40, 0)}}})}}};
    SaveAndReload();

    auto reward = std::dynamic_pointer_cast<CurrencyReward>((*Rewards::Current().Peek()->rewards)[0]);
    ASSERT_NE(reward, nullptr);
    // Season and event default to -1, not 0, because 0 is a valid index for both.
    EXPECT_EQ(reward->seasonInd, -1);
    EXPECT_EQ(reward->eventInd, -1);
    EXPECT_EQ(reward->eventId, 0);
    EXPECT_EQ(reward->location, "");
    EXPECT_EQ(reward->currency.value, 40);
}

} // namespace
