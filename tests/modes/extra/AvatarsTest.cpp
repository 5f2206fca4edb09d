/*
 * Checks how avatars are looked up, drawn for rivals, owned, bought and totalled, against small
 * catalogues that each test builds with MakeAvatars. A row is id, level limit, price and currency,
 * where a missing price means free and a missing currency means cash. Ownership and the current
 * avatar are kept in the player's data, so the tests act on an avatar and then read PlayerDB as
 * well.
 */
#include "modes/extra/Avatars.h"

#include "data/records/PlayerInventoryData.h"
#include "data/records/PlayerProfileData.h"
#include "engine/device/Culture.h"
#include "modes/extra/CatalogueFixture.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using Module::Core::Extra::Avatar;
using Module::Core::Extra::Avatars;

namespace {

class AvatarsTest : public modes_test::CatalogueFixture {
protected:
    // The ids drawn for a rival of the level.
    static std::set<std::int32_t> IdsForLevel(std::int32_t level) {
        std::set<std::int32_t> ids;
        // The draw is random, so 500 tries are gathered into a set to see every possible id; with
        // at most four avatars here, missing one is very unlikely. The result is dereferenced, so
        // the catalogue must not be empty.
        for (int i = 0; i < 500; ++i) {
            ids.insert(Avatars::GetAvatarByLevel(level)->Id);
        }
        return ids;
    }
};

TEST_F(AvatarsTest, ARivalGetsOneOfTheAvatarsOpenAtItsLevel) {
    MakeAvatars({{1, 1}, {2, 1}, {3, 5}, {4, 10}});
    // Limits are inclusive: level 10 opens the avatar with limit 10. Level 0 is below every limit
    // and falls back to avatar 1 alone, although avatar 2 has the same limit.
    const std::vector<std::pair<std::int32_t, std::set<std::int32_t>>> cases = {
        {6, {1, 2, 3}}, {0, {1}}, {1, {1, 2}}, {10, {1, 2, 3, 4}}, {99, {1, 2, 3, 4}}};
    for (const auto& [level, ids] : cases) {
        EXPECT_EQ(IdsForLevel(level), ids) << "level " << level;
    }
}

TEST_F(AvatarsTest, IdZeroIsTheFirstAvatarAndAMissingIdIsNone) {
    MakeAvatars({{3, 1}, {1, 1}, {5, 2}});
    // Id 0 means the first row in catalogue order, here avatar 3, and not the lowest id.
    EXPECT_EQ(Avatars::GetAvatar(0)->Id, 3);
    EXPECT_EQ(Avatars::GetAvatar(5)->Id, 5);
    EXPECT_EQ(Avatars::GetAvatar(7), nullptr);
}

TEST_F(AvatarsTest, AnEmptyCatalogueHasNothingToGive) {
    MakeAvatars({});
    EXPECT_EQ(Avatars::GetAvatar(0), nullptr);
    EXPECT_EQ(Avatars::GetAvatar(1), nullptr);
    EXPECT_EQ(Avatars::GetAvatarByLevel(5), nullptr);
    EXPECT_EQ(Avatars::GetRandomAvatar(), nullptr);
    // With no avatar to unlock the id is -1, while the lookups and draws return null.
    EXPECT_EQ(Avatars::GetNextLockedAvatarId(), -1);
}

TEST_F(AvatarsTest, AFreeAvatarAboveLevelOneIsOwnedOnlyOnceTakenAndSetCurrentTakesIt) {
    MakeAvatars({{1, 1}, {2, 5}, {3, 1, 500}});
    const Avatar& free = *Avatars::GetAvatar(2);
    EXPECT_TRUE(Avatars::GetAvatar(1)->Owned());
    EXPECT_FALSE(free.Owned());
    EXPECT_EQ(Avatars::GetNextLockedAvatarId(), 2);
    // Taking a free avatar both records it as owned and makes it current, which moves the next
    // locked id on from 2 to 3.
    free.SetCurrent();
    EXPECT_TRUE(free.Owned());
    EXPECT_TRUE(free.IsCurrent());
    EXPECT_TRUE(PlayerDB::User().OwnedAvatar(2));
    EXPECT_EQ(Avatars::GetNextLockedAvatarId(), 3);

    const Avatar& sold = *Avatars::GetAvatar(3);
    // SetCurrent must not give away a priced avatar: 3 stays unowned and the current one stays 2.
    sold.SetCurrent();
    EXPECT_FALSE(sold.Owned());
    EXPECT_EQ(PlayerDB::User().currentAvatarId, 2);
}

TEST_F(AvatarsTest, ASoldAvatarIsPaidInItsCurrency) {
    MakeAvatars({{1, 1}, {4, 1, 30, FundType::Gold}});
    const Avatar& sold = *Avatars::GetAvatar(4);
    PlayerInventoryData& wallet = PlayerDB::Inventory();
    wallet.gold = 20;
    EXPECT_FALSE(sold.CanPurchase());
    wallet.gold = 45;
    EXPECT_TRUE(sold.CanPurchase());
    // The two calls together take the price once, 45 - 30 = 15, and leave the avatar owned and
    // current.
    sold.Purchase(false, false);
    sold.Unlock();
    EXPECT_EQ(wallet.gold, 15);
    EXPECT_TRUE(sold.Owned());
    EXPECT_TRUE(sold.IsCurrent());
}

TEST_F(AvatarsTest, TheDeveloperTotalsSumEachCurrencyAndLogIt) {
    MakeAvatars({{1, 1}, {2, 1, 5000}, {3, 1, 12000}, {4, 1, 20, FundType::Gold}, {5, 1, 35, FundType::Gold}});
    // The logged amounts are formatted by the current culture, so it is fixed for the expected
    // "$17,000" and reset afterwards, as it is a global setting.
    engine::Culture::SetCurrent("en-US");
    testing_support::LogCapture log;
    EXPECT_EQ(Avatars::CalculateTotalCash(), 17000);
    EXPECT_EQ(Avatars::CalculateTotalGold(), 55);
    engine::Culture::SetCurrent(std::nullopt);
    EXPECT_TRUE(log.Contains("AVATAR CASH TUTAR $17,000"));
    EXPECT_TRUE(log.Contains("AVATAR GOLD TUTAR $55"));
}

} // namespace
