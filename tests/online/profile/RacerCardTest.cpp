/*
 * Tests the card that shows a player's name, level, avatar, flag, rank and premium mark. The
 * fixture assembles cards from named child objects, either complete or with a name alone, and the
 * card fills itself from the player record when it becomes active. After that, tests change the
 * record, raise player events or toggle the card, and read the widgets back. Record values needed
 * for the first fill must therefore be set before the card is made.
 */
#include "online/profile/RacerCard.h"
#include "../OnlineMenuTest.h"
#include "data/PlayerDB.h"
#include "data/records/PlayerProfileData.h"
#include "data/records/SubscriptionStatus.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/UIProgressBar.h"
#include "modes/extra/Avatars.h"
#include "ui/widgets/UIOstrelLabel.h"
#include "ui/widgets/UIOstrelSprite.h"
#include "ui/widgets/UIRank.h"

#include "ProfileCatalogueSlots.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Module::Online::RacerCard;

// A card built in code with the parts the test names, its rank badge (when asked) under an inactive child.
class RacerCardTest : public online_tests::OnlineMenuTest {
protected:
    RacerCardTest() : OnlineMenuTest(std::vector<std::string>{}) {}
    online_tests::ProfileCatalogueSlots profileCatalogues;

    // The child's name matters as much as its component, because no test hands the parts to the
    // card; it has to find them itself.
    template <typename T> static T& AddPart(engine::SceneObject& card, const char* name) {
        engine::SceneObject& part = engine::SceneObject::Create(name);
        part.GetTransform().SetParent(&card.GetTransform(), false);
        return part.AddComponent<T>();
    }

    // The card is inactive while its children are added, so its first fill happens with the parts
    // already there. The final step gives that fill a frame to finish.
    RacerCard& MakeCard(bool allParts) {
        engine::SceneObject& card = engine::SceneObject::Create("Card");
        card.SetActive(false);
        AddPart<UIOstrelLabel>(card, "Name");
        if (allParts) {
            AddPart<UIOstrelLabel>(card, "Level");
            AddPart<UIOstrelLabel>(card, "Xp");
            AddPart<UIOstrelSprite>(card, "Premium");
            AddPart<UIOstrelSprite>(card, "Avatar");
            AddPart<UIOstrelSprite>(card, "Flag");
            AddPart<engine::UIProgressBar>(card, "Progress");
            engine::SceneObject& hidden = engine::SceneObject::Create("Hidden");
            hidden.GetTransform().SetParent(&card.GetTransform(), false);
            // Puts the badge below an inactive parent, where a search limited to active objects
            // would miss it.
            hidden.SetActive(false);
            AddPart<Module::UI::UIRank>(hidden, "Rank");
        }
        RacerCard& made = card.AddComponent<RacerCard>();
        card.SetActive(true);
        Step();
        return made;
    }
};

TEST_F(RacerCardTest, FillsFromTheProfileAndFindsTheRankBadgeAmongInactiveChildren) {
    PlayerDB::User().SetUsername("Mira Lo");
    RacerCard& card = MakeCard(true);
    EXPECT_EQ(card.Name->Text(), "Mira Lo");
    ASSERT_NE(card.rank.Get(), nullptr);
    EXPECT_EQ(card.rank->GetSceneObject().Name(), "Rank");
    // No avatar has been chosen in this test, so the card shows the one with id 1.
    EXPECT_EQ(card.avatar->SpriteName(), Module::Core::Extra::Avatars::GetAvatar(1)->spriteName);
    EXPECT_FALSE(card.flag->SpriteName().empty());
    EXPECT_FALSE(card.premiumProfile->ActiveSelf());
}

// With all the optional parts absent, the avatar, country and subscription events still reach the
// card and must pass over what it lacks. Getting to the last check is part of the test.
TEST_F(RacerCardTest, ACardWithOnlyItsNameFillsAndFollowsTheEvents) {
    RacerCard& card = MakeCard(false);
    PlayerDB::User().SetUsername("Ren Sato");
    PlayerDB::OnAvatarChanged(3);
    PlayerDB::OnCountryChanged();
    SubscriptionState::SetStatus(SubscriptionStatus::Verified);
    EXPECT_EQ(card.Name->Text(), "Ren Sato");
}

TEST_F(RacerCardTest, AnAvatarTheCatalogueLacksLeavesThePicture) {
    RacerCard& card = MakeCard(true);
    // Shows a known avatar first, so there is a definite picture for the unknown id 9999 to leave
    // in place.
    card.OnAvatarChange(3);
    const std::string shown = card.avatar->SpriteName();
    card.OnAvatarChange(9999);
    EXPECT_EQ(card.avatar->SpriteName(), shown);
}

TEST_F(RacerCardTest, ANameChangedWhileTheCardIsHiddenReachesIt) {
    RacerCard& card = MakeCard(true);
    card.SetActive(false);
    PlayerDB::User().SetUsername("Kaia Voss");
    // Read without a step in between: the name arrives through the change itself and does not wait
    // for the card to be shown again.
    EXPECT_EQ(card.Name->Text(), "Kaia Voss");
}

TEST_F(RacerCardTest, TheLevelFillWaitsTwentyMilliseconds) {
    PlayerDB::User().xp = 150;
    RacerCard& card = MakeCard(true);
    const float fill = PlayerDB::User().ComputeXpFill();
    ASSERT_GT(fill, 0.0f);
    // The card was already filled when made, so the bar is emptied by hand and the card switched
    // off and on to start a fresh fill. The bar still reads 0 right after activation, and 50 ms
    // later, past the 20 ms delay, it holds the computed fill.
    card.progress->SetValue(0.0f);
    card.SetActive(false);
    card.SetActive(true);
    EXPECT_EQ(card.progress->Value(), 0.0f);
    StepSeconds(0.05f);
    EXPECT_FLOAT_EQ(card.progress->Value(), fill);
}

TEST_F(RacerCardTest, ThePremiumMarkFollowsTheSubscriptionStatus) {
    RacerCard& card = MakeCard(true);
    auto& mark = *card.premiumProfile->GetComponent<UIOstrelSprite>();
    // A negative alpha is this table's way of saying that the mark is hidden. Verified shows it
    // fully, Pending at half strength.
    const std::pair<SubscriptionStatus, float> rows[] = {{SubscriptionStatus::Verified, 1.0f},
                                                         {SubscriptionStatus::NotSubscribed, -1.0f},
                                                         {SubscriptionStatus::Pending, 0.5f},
                                                         {SubscriptionStatus::Initialized, -1.0f}};
    // The rows run on one card in this order, so the mark must also come back at 0.5 after
    // NotSubscribed has hidden it.
    for (const auto& [status, alpha] : rows) {
        SubscriptionState::SetStatus(status);
        EXPECT_EQ(card.premiumProfile->ActiveSelf(), alpha > 0.0f) << static_cast<int>(status);
        if (alpha > 0.0f) {
            EXPECT_FLOAT_EQ(mark.Alpha(), alpha) << static_cast<int>(status);
        }
    }
}

} // namespace
